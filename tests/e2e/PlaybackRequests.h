#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vntest {

class ClientSession;

// The demo cameras' clock, UTC+8: the client's days are theirs.
constexpr int kDeviceOffsetSecs = 8 * 3600;

// The [start, end] (ms) of each recorded stretch of the second-platform camera
// the client asked the demo cloud to play, oldest first.
QList<QPair<qint64, qint64>> cloudPlaybacks(ClientSession& session, const QString& macId);

} // namespace vntest
