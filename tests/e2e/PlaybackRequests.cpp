/*
 * Rebuilds the start and end of each createPlayback request for one camera from the demo cloud's
 * request log.
 */
#include "PlaybackRequests.h"

#include "ClientSession.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace vntest {

QList<QPair<qint64, qint64>> cloudPlaybacks(ClientSession& session, const QString& macId)
{
    QList<QPair<qint64, qint64>> stretches;
    for (const QJsonValue& entry : session.cloud().requests(QStringLiteral("/api/camera/playback/createPlayback"))) {
        // Each logged body is form-encoded; other cameras' entries are skipped, and a missing time
        // becomes 0.
        const QUrlQuery form(entry.toObject().value(QStringLiteral("body")).toString());
        if (form.queryItemValue(QStringLiteral("macId")) == macId)
            stretches.append({ form.queryItemValue(QStringLiteral("startTime")).toLongLong(),
                form.queryItemValue(QStringLiteral("endTime")).toLongLong() });
    }
    return stretches;
}

} // namespace vntest
