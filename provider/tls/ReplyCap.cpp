/*
 * Limits how much of a cloud reply is taken in, and how much of it reaches the info log. The limit
 * is read from the "replyMaxBytes" setting on every call. watch connects two signals of a
 * QNetworkReply to a size check, one for the announced Content-Length and one for download
 * progress. The first time either passes the limit, the reply is marked with a dynamic property,
 * logged and aborted.
 */
#include "ReplyCap.h"

#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

#include <algorithm>

namespace vn {

namespace {

constexpr char kTag[] = "VnNetwork";
// Marks a reply already dropped, so that it is logged and aborted once.
constexpr char kExceeded[] = "vnReplyTooLarge";

void checkSize(QNetworkReply* reply, qint64 size)
{
    const qint64 limit = ReplyCap::maxBytes();
    // The property makes later signals of the same reply return here, so it is logged and aborted
    // once.
    if (size <= limit || reply->property(kExceeded).toBool())
        return;
    VN_LOG_ERROR(kTag, "a reply of {} bytes or more passes the limit of {} bytes; dropped", size, limit);
    reply->setProperty(kExceeded, true);
    reply->abort();
}

} // namespace

qint64 ReplyCap::maxBytes()
{
    const double bytes = Base::CSingleton<VnLocalConfig>::Instance()
                             .GetValue(QStringLiteral("replyMaxBytes"), double(kDefaultMaxBytes))
                             .toDouble();
    return bytes >= 1 ? qint64(bytes) : kDefaultMaxBytes;
}

void ReplyCap::watch(QNetworkReply* reply)
{
    // The reply is the context object, so both connections go away with the reply.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        // A reply that announces its Content-Length is refused before its body arrives.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            checkSize(reply, length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
        [reply](qint64 received, qint64 total) { checkSize(reply, std::max(received, total)); });
}

QString ReplyCap::forInfoLog(const QString& text)
{
    if (text.size() <= kInfoLogChars || Base::LogEnabled(Base::LogLevel::Debug))
        return text;
    // A 5000-character text with debug logging off becomes its first 2048 characters followed by
    // "… (5000 characters)".
    return text.left(kInfoLogChars) + QStringLiteral("… (%1 characters)").arg(text.size());
}

} // namespace vn
