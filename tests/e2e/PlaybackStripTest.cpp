// Signed in, the user plays a camera's recordings back: switches to playback,
// double-clicks a camera and sees the strip under the playback cell show its
// recorded sections; picks yesterday in the strip's calendar, drags the ruler
// an hour back and the cell plays from there. While the cloud fails to list
// the day, the cell and the strip say so; choosing the camera again, once the
// cloud answers, shows the day.
#include "ClientSession.h"
#include "PlaybackRequests.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

const QString kCell = QStringLiteral("OravinClass/m_pPlaybackWidget");
const QString kStrip = QStringLiteral("OravinClass/WgtPlaybackControl");
// The colour of a recorded section on the ruler.
const QString kSectionColour = QStringLiteral("#D3F0FF");
// The devices keep their days at UTC+8.
using vntest::kDeviceOffsetSecs;
constexpr qint64 kMinuteMs = 60000;
// The demo's SDK cameras record the first five minutes of every hour.
constexpr qint64 kHourMs = 3600000;
constexpr qint64 kSectionMs = 5 * kMinuteMs;
// The ruler's width is the strip's less its buttons; at the second zoom step it spans two hours.
constexpr int kRulerLeft = 13;
constexpr int kStripButtons = 154;
constexpr qint64 kRulerSpanMs = 2 * kHourMs;

// The moments the client asked the demo cloud to play the camera back from, oldest first.
QList<qint64> playbackStarts(vntest::ClientSession& session)
{
    QList<qint64> starts;
    for (const QJsonValue& entry : session.cloud().requests(QStringLiteral("/sdk/v1/stream"))) {
        const QString target = entry.toObject().value(QStringLiteral("target")).toString();
        const QUrlQuery query(target.mid(target.indexOf(QLatin1Char('?')) + 1));
        if (query.queryItemValue(QStringLiteral("mode")) == QLatin1String("playback"))
            starts.append(query.queryItemValue(QStringLiteral("start")).toLongLong());
    }
    return starts;
}

// The last playback start after the first `known` ones that lies in [from, to).
bool newStartBetween(vntest::ClientSession& session, int known, qint64 from, qint64 to, qint64* start)
{
    const QList<qint64> starts = playbackStarts(session).mid(known);
    for (auto it = starts.crbegin(); it != starts.crend(); ++it) {
        if (*it >= from && *it < to) {
            *start = *it;
            return true;
        }
    }
    return false;
}

int stripPixels(vntest::ClientSession& session, const QString& colour)
{
    return vntest::picture(session, { { QStringLiteral("path"), kStrip }, { QStringLiteral("colour"), colour } })
        .value(QStringLiteral("pixels"))
        .toInt();
}

int sectionPixels(vntest::ClientSession& session)
{
    return stripPixels(session, kSectionColour);
}

} // namespace

TEST(EndToEnd, ThePlaybackStripShowsACamerasSectionsAndADragPlaysFromTheNewTime)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    const QJsonObject cell { { QStringLiteral("path"), kCell } };

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pBtnPlayback")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kCell); })) << session.output().toStdString();
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Lobby"), &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, cell); }, 30000))
        << session.output().toStdString();
    ASSERT_TRUE(vntest::showStrip(session));
    // The ruler fills once the day's list is in, which a loaded, instrumented client may take a while for.
    EXPECT_TRUE(session.waitFor([&] { return sectionPixels(session) > 0; }, 30000)) << "today's sections on the ruler";

    // Yesterday has a section in every hour up to its last, so an hour back stays on that day.
    const QDate yesterday = QDateTime::currentDateTimeUtc().addSecs(kDeviceOffsetSecs).date().addDays(-1);
    const qint64 yesterdayStart
        = QDateTime(yesterday, QTime(0, 0), Qt::OffsetFromUTC, kDeviceOffsetSecs).toMSecsSinceEpoch();
    const int knownStarts = playbackStarts(session).size();
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_DatePicker")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("m_datePopup")); }));
    const QJsonObject picked = session.request(QStringLiteral("selectDate"),
        { { QStringLiteral("path"), QStringLiteral("m_datePopup/baseCalendar") },
            { QStringLiteral("date"), yesterday.toString(Qt::ISODate) } });
    ASSERT_TRUE(picked.value(QStringLiteral("ok")).toBool())
        << picked.value(QStringLiteral("error")).toString().toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("m_datePopup/CalendarEnsureBtn")));
    qint64 dayStart = 0;
    ASSERT_TRUE(session.waitFor(
        [&] { return newStartBetween(session, knownStarts, yesterdayStart, yesterdayStart + 24 * kHourMs, &dayStart); },
        20000))
        << session.output().toStdString();
    ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, cell); }, 30000))
        << session.output().toStdString();
    ASSERT_TRUE(vntest::showStrip(session));
    EXPECT_GT(sectionPixels(session), 0) << "yesterday's sections on the ruler";

    // Dragging right moves the ruler to an earlier time: two minutes into the hour before.
    const qint64 hourBefore = dayStart / kHourMs * kHourMs - kHourMs;
    ASSERT_GE(hourBefore, yesterdayStart);
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Enlarge")));
    const int ruler = session.widget(kStrip).value(QStringLiteral("geometry")).toArray().at(2).toInt() - kStripButtons;
    ASSERT_GT(ruler, 200);
    const int distance = int((dayStart - hourBefore - 2 * kMinuteMs) * ruler / kRulerSpanMs);
    const int from = kRulerLeft + ruler / 8;
    const int knownSeeks = playbackStarts(session).size();
    ASSERT_TRUE(session
                    .request(QStringLiteral("drag"),
                        { { QStringLiteral("path"), kStrip }, { QStringLiteral("from"), QJsonArray { from, 20 } },
                            { QStringLiteral("to"), QJsonArray { from + distance, 20 } } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    qint64 seeked = 0;
    ASSERT_TRUE(session.waitFor(
        [&] { return newStartBetween(session, knownSeeks, hourBefore, hourBefore + kSectionMs, &seeked); }, 20000))
        << session.output().toStdString();
    EXPECT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, cell); }, 30000))
        << session.output().toStdString();
}

TEST(EndToEnd, APlaybackDayTheCloudFailsToListIsToldAsAFailureAndChoosingTheCameraAgainShowsIt)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    const QJsonObject cell { { QStringLiteral("path"), kCell } };
    const QString cellText = kCell + QStringLiteral("/lab_Error");
    // The strip's notice is drawn in this colour.
    const QString noticeColour = QStringLiteral("#E02020");

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pBtnPlayback")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kCell); })) << session.output().toStdString();
    ASSERT_TRUE(session.cloud().queueReply(QJsonObject {
        { QStringLiteral("path"), QStringLiteral("/sdk/v1/sections") }, { QStringLiteral("httpStatus"), 500 } }));
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Lobby"), &error)) << error.toStdString();
    EXPECT_TRUE(session.waitFor([&] { return session.text(cellText) == QStringLiteral("回放错误，无法获取视频流"); }))
        << session.text(cellText).toStdString();
    ASSERT_TRUE(vntest::showStrip(session));
    EXPECT_TRUE(session.waitFor([&] { return stripPixels(session, noticeColour) > 0; })) << "the strip says so";
    EXPECT_EQ(sectionPixels(session), 0);
    EXPECT_NE(session.text(cellText), QStringLiteral("该时间段内没有录像"));

    // The cloud lists the day again: the same camera, chosen again, plays and shows its sections.
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Lobby"), &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, cell); }, 30000))
        << session.output().toStdString();
    ASSERT_TRUE(vntest::showStrip(session));
    EXPECT_TRUE(session.waitFor([&] { return sectionPixels(session) > 0; })) << "the day's sections on the ruler";
    EXPECT_EQ(stripPixels(session, noticeColour), 0) << "the notice is gone";
}
