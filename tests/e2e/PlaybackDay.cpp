/*
 * Reads the demo cloud's fixture for the recorded day's start, and drives the client from the live
 * page to playing that day back. Each step waits on what the user would see or what the demo cloud
 * logged, and stops at the first failure with a reason.
 */
#include "PlaybackDay.h"

#include "ClientSession.h"
#include "PlaybackRequests.h"
#include "VideoCells.h"

#include <QDateTime>
#include <QJsonObject>

namespace vntest {

namespace {

// Used for the strip, the cloud request and the painted video; the other waits keep the session's
// default.
constexpr int kWaitMs = 30000;

} // namespace

qint64 demoDayStart(ClientSession& session)
{
    const QJsonObject records = session.cloud().fixtureData().value(QStringLiteral("deviceRecords")).toObject();
    // The fixture gives seconds, truncated to whole ones before scaling: 1.5 becomes 1 and then
    // 1000 ms.
    return qint64(records.value(QStringLiteral("dayStart")).toDouble()) * 1000;
}

bool playDemoDay(ClientSession& session, const QString& camera, const QString& cameraId, QString* error)
{
    const QString cell = QStringLiteral("OravinClass/m_pPlaybackWidget");
    // Appends the client's output to the reason; error must not be null.
    auto fail = [&](const QString& why) {
        *error = why + QStringLiteral("\n") + session.output();
        return false;
    };
    if (!session.click(QStringLiteral("OravinClass/m_pBtnPlayback"))
        || !session.waitFor([&] { return session.visible(cell); }))
        return fail(QStringLiteral("no playback page"));
    // doubleClickCamera writes its own reason into error, so fail is not used here.
    if (!doubleClickCamera(session, camera, error))
        return false;
    if (!session.waitFor([&] { return showStrip(session); }, kWaitMs))
        return fail(QStringLiteral("no strip"));

    // The demo day, as the devices count days.
    const QDate day
        = QDateTime::fromMSecsSinceEpoch(demoDayStart(session), Qt::OffsetFromUTC, kDeviceOffsetSecs).date();
    if (!session.click(QStringLiteral("OravinClass/pBtn_DatePicker"))
        || !session.waitFor([&] { return session.visible(QStringLiteral("m_datePopup")); }))
        return fail(QStringLiteral("no calendar"));
    // The date goes as ISO text; when ok is false, error carries the reason.
    const QJsonObject picked = session.request(QStringLiteral("selectDate"),
        { { QStringLiteral("path"), QStringLiteral("m_datePopup/baseCalendar") },
            { QStringLiteral("date"), day.toString(Qt::ISODate) } });
    if (!picked.value(QStringLiteral("ok")).toBool())
        return fail(picked.value(QStringLiteral("error")).toString());
    if (!session.click(QStringLiteral("m_datePopup/CalendarEnsureBtn")))
        return fail(QStringLiteral("the day was not confirmed"));
    // Only a createPlayback logged for this camera shows that the confirmed day reached the cloud.
    if (!session.waitFor([&] { return !cloudPlaybacks(session, cameraId).isEmpty(); }, kWaitMs))
        return fail(QStringLiteral("no recorded stretch asked for"));
    if (!session.waitFor([&] { return paintsVideo(session, { { QStringLiteral("path"), cell } }); }, kWaitMs))
        return fail(QStringLiteral("no video in the playback cell"));
    return true;
}

} // namespace vntest
