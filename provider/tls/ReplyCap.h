#pragma once

#include <QString>
#include <QtGlobal>

class QNetworkReply;

namespace vn {

// How much of a cloud reply the program takes in: a reply larger than the
// "replyMaxBytes" setting fails as a transport failure before it fills the
// memory, and the info log carries only its beginning. Any thread may call these.
class ReplyCap {
public:
    static constexpr qint64 kDefaultMaxBytes = qint64(8) * 1024 * 1024;
    static constexpr int kInfoLogChars = 2048;

    static qint64 maxBytes();
    // Aborts the reply once its announced or received size passes maxBytes(): it then
    // ends with QNetworkReply::OperationCanceledError.
    static void watch(QNetworkReply* reply);
    // The text cut to kInfoLogChars with its full length noted; whole when the
    // debug level is on.
    static QString forInfoLog(const QString& text);
};

} // namespace vn
