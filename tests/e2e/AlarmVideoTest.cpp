// Signed in, the user looks through a camera's alarm videos: opens the alarm
// page, double-clicks the camera in the side panel, picks the last seven days
// with the clock icons and searches; sees a page of rows with the cloud's
// thumbnails, plays one row's clip in the pop-up player and closes it, pages
// down to older alarms and back up.
#include "ClientSession.h"
#include "PlaybackRequests.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QPair>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kPage = QStringLiteral("OravinClass/page_4");
const QString kList = kPage + QStringLiteral("/alarmListContent");
const QString kSearch = kPage + QStringLiteral("/btnSearch");
const QString kPlayer = QStringLiteral("WgtPlayBack");
// zr-demo-0001, with 67 alarms a day: a week is many pages.
const QString kCamera = QStringLiteral("Front door");
const QString kCameraId = QStringLiteral("zr-demo-0001");
constexpr int kPageRows = 30;
// The demo cloud's alarm clips last 15 seconds.
constexpr qint64 kClipMs = 15000;
const QString kClipLength = QStringLiteral(" / 00:00:15");
constexpr int kListWaitMs = 30000;
const QString kEditFormat = QStringLiteral("yyyy.MM.dd hh:mm:ss");
// The page shows times on the devices' clock.
using vntest::kDeviceOffsetSecs;

struct Row {
    qint64 alarmMs = -1;
    QString time;
    bool operator==(const Row& other) const { return alarmMs == other.alarmMs && time == other.time; }
};

QString rowPart(int index, const QString& part)
{
    return QStringLiteral("%1/AlarmVideoItemWidget#%2/%3").arg(kList).arg(index).arg(part);
}

int rowCount(vntest::ClientSession& session)
{
    return session
        .request(QStringLiteral("children"),
            { { QStringLiteral("path"), kList }, { QStringLiteral("name"), QStringLiteral("AlarmVideoItemWidget") } })
        .value(QStringLiteral("children"))
        .toArray()
        .size();
}

// A row names its alarm by the alarm's time in milliseconds.
qint64 alarmOf(vntest::ClientSession& session, int index)
{
    bool ok = false;
    const qint64 ms = session.text(rowPart(index, QStringLiteral("lbName"))).toLongLong(&ok);
    return ok ? ms : -1;
}

QList<Row> shownRows(vntest::ClientSession& session)
{
    QList<Row> rows;
    for (int i = 0, n = rowCount(session); i < n; ++i)
        rows.append({ alarmOf(session, i), session.text(rowPart(i, QStringLiteral("lbTime"))) });
    return rows;
}

// Newest first, each within [from, to], each showing its time of day.
void expectRowsWithin(const QList<Row>& rows, qint64 from, qint64 to)
{
    ASSERT_EQ(rows.size(), kPageRows);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(rows[i].alarmMs, from);
        EXPECT_LE(rows[i].alarmMs, to);
        EXPECT_EQ(rows[i].time,
            QDateTime::fromMSecsSinceEpoch(rows[i].alarmMs, Qt::OffsetFromUTC, kDeviceOffsetSecs)
                .toString(QStringLiteral("hh:mm:ss")));
        if (i > 0) {
            EXPECT_LT(rows[i].alarmMs, rows[i - 1].alarmMs);
        }
    }
}

// The parameters of the alarm list queries the client sent.
QList<QUrlQuery> alarmQueries(vntest::ClientSession& session)
{
    QList<QUrlQuery> queries;
    for (const QJsonValue& entry : session.cloud().requests(QStringLiteral("/api/alarm/alarms/listFusion"))) {
        const QString target = entry.toObject().value(QStringLiteral("target")).toString();
        queries.append(QUrlQuery(target.mid(target.indexOf(QLatin1Char('?')) + 1)));
    }
    return queries;
}

// A first page asked for from `from` to the second `to` (the page keeps its milliseconds).
bool searchedBetween(vntest::ClientSession& session, qint64 from, qint64 to)
{
    const QList<QUrlQuery> queries = alarmQueries(session);
    return std::any_of(queries.begin(), queries.end(), [&](const QUrlQuery& query) {
        return query.queryItemValue(QStringLiteral("devSn")) == kCameraId
            && query.queryItemValue(QStringLiteral("startTime")).toLongLong() == from
            && query.queryItemValue(QStringLiteral("endTime")).toLongLong() / 1000 == to / 1000
            && !query.hasQueryItem(QStringLiteral("lastId"));
    });
}

// The [start, end] of each clip of the camera the client asked the cloud for.
QList<QPair<qint64, qint64>> clipsAsked(vntest::ClientSession& session)
{
    return vntest::cloudPlaybacks(session, kCameraId);
}

// The picture the demo cloud gives every alarm of its cameras.
QImage cloudPicture(vntest::ClientSession& session)
{
    const QString png = session.cloud()
                            .fixtureData()
                            .value(QStringLiteral("deviceRecords"))
                            .toObject()
                            .value(QStringLiteral("snapshotPng"))
                            .toString();
    return QImage::fromData(QByteArray::fromBase64(png.toLatin1())).convertToFormat(QImage::Format_RGB32);
}

// The row's thumbnail shows the cloud's picture stretched over it: the colour of one
// of the picture's pixels covers at least half of that pixel's share of the label.
bool thumbnailShown(vntest::ClientSession& session, int index, const QImage& cloud)
{
    const QString path = rowPart(index, QStringLiteral("lbPicture"));
    const QJsonArray geometry = session.widget(path).value(QStringLiteral("geometry")).toArray();
    const int share = geometry.at(2).toInt() * geometry.at(3).toInt() / (cloud.width() * cloud.height());
    const QString colour = QColor(cloud.pixel(cloud.width() / 2, cloud.height() / 2)).name();
    const int pixels
        = vntest::picture(session, { { QStringLiteral("path"), path }, { QStringLiteral("colour"), colour } })
              .value(QStringLiteral("pixels"))
              .toInt();
    return share > 0 && pixels >= share / 2;
}

bool playerPaintsVideo(vntest::ClientSession& session)
{
    return vntest::paintsVideo(session, { { QStringLiteral("path"), kPlayer + QStringLiteral("/WgtVideoItem") } });
}

// A click on the clock icon at the left end of the line edit opens the date and time picker.
bool openPicker(vntest::ClientSession& session, const QString& edit)
{
    const int height = session.widget(edit).value(QStringLiteral("geometry")).toArray().at(3).toInt();
    return session
               .request(QStringLiteral("clickAt"),
                   { { QStringLiteral("path"), edit }, { QStringLiteral("at"), QJsonArray { 12, height / 2 } } })
               .value(QStringLiteral("ok"))
               .toBool()
        && session.waitFor([&] { return session.visible(QStringLiteral("baseCalendar")); });
}

QDateTime shownTime(vntest::ClientSession& session, const QString& edit)
{
    QDateTime shown = QDateTime::fromString(session.text(edit), kEditFormat);
    shown.setOffsetFromUtc(kDeviceOffsetSecs);
    return shown;
}

// Signed in, on the alarm page.
class AlarmPageEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start(&error)) << error.toStdString();
        ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
        ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pBtnOfflineAlarm")));
        ASSERT_TRUE(session.waitFor([&] { return session.visible(kPage); })) << session.output().toStdString();
    }

    vntest::ClientSession session;
    QString error;
};

} // namespace

TEST_F(AlarmPageEndToEnd, TheUserSearchesACamerasWeekOfAlarmsSeesThumbnailsPlaysAClipAndPages)
{
    EXPECT_EQ(session.text(kSearch), QStringLiteral("搜索"));
    // The camera's alarms of today so far come at once.
    ASSERT_TRUE(vntest::doubleClickCamera(session, kCamera, &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] {
            return session.widget(kSearch).value(QStringLiteral("enabled")).toBool()
                && (session.visible(kPage + QStringLiteral("/page_1"))
                    || session.visible(kPage + QStringLiteral("/page_2")));
        },
        kListWaitMs))
        << session.output().toStdString();

    // From six days back at midnight, the picker keeping the start's time of day, up to now.
    const QString startEdit = kPage + QStringLiteral("/leStartTime");
    const QString endEdit = kPage + QStringLiteral("/leEndTime");
    const QDateTime from(
        shownTime(session, endEdit).date().addDays(-6), QTime(0, 0), Qt::OffsetFromUTC, kDeviceOffsetSecs);
    ASSERT_TRUE(openPicker(session, startEdit));
    const QJsonObject picked = session.request(QStringLiteral("selectDate"),
        { { QStringLiteral("path"), QStringLiteral("baseCalendar") },
            { QStringLiteral("date"), from.date().toString(Qt::ISODate) } });
    ASSERT_TRUE(picked.value(QStringLiteral("ok")).toBool())
        << picked.value(QStringLiteral("error")).toString().toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("baseCalendar/CalendarEnsureBtn")));
    ASSERT_TRUE(session.waitFor([&] { return shownTime(session, startEdit) == from; }))
        << session.text(startEdit).toStdString();
    EXPECT_FALSE(session.visible(QStringLiteral("baseCalendar")));
    const QDateTime beforeNow = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(openPicker(session, endEdit));
    ASSERT_TRUE(session.click(QStringLiteral("baseCalendar/CalendarNowBtn")));
    ASSERT_TRUE(session.waitFor([&] { return shownTime(session, endEdit) >= beforeNow; }))
        << session.text(endEdit).toStdString();
    const QDateTime to = shownTime(session, endEdit);
    ASSERT_LT(from.msecsTo(to), 7 * 24 * 3600 * 1000LL);

    ASSERT_TRUE(session.click(kSearch));
    ASSERT_TRUE(session.waitFor(
        [&] {
            return searchedBetween(session, from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch())
                && session.widget(kSearch).value(QStringLiteral("enabled")).toBool()
                && session.visible(kPage + QStringLiteral("/page_1")) && rowCount(session) == kPageRows;
        },
        kListWaitMs))
        << session.output().toStdString();
    const QList<Row> firstPage = shownRows(session);
    expectRowsWithin(firstPage, from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch() + 999);
    EXPECT_TRUE(session.visible(kPage + QStringLiteral("/btnLoadMoreDown")));
    EXPECT_FALSE(session.visible(kPage + QStringLiteral("/btnLoadMoreUp")));
    const QImage cloud = cloudPicture(session);
    ASSERT_FALSE(cloud.isNull());
    EXPECT_TRUE(session.waitFor(
        [&] {
            for (int i = 0; i < kPageRows; ++i) {
                if (!thumbnailShown(session, i, cloud))
                    return false;
            }
            return true;
        },
        kListWaitMs))
        << "a row without the cloud's thumbnail";

    // A click on a thumbnail plays that alarm's clip over the list.
    const int played = 2;
    ASSERT_TRUE(session.click(rowPart(played, QStringLiteral("lbPicture"))));
    ASSERT_TRUE(session.waitFor([&] { return !session.window(kPlayer).isEmpty(); }, kListWaitMs))
        << session.output().toStdString();
    // Titled with the alarm's kind and its time as the row shows it, not the record's milliseconds.
    const QString title = session.text(kPlayer + QStringLiteral("/labDeviceName"));
    EXPECT_TRUE(title.endsWith(QLatin1Char(' ') + firstPage[played].time)) << title.toStdString();
    EXPECT_FALSE(title.contains(QString::number(firstPage[played].alarmMs))) << title.toStdString();
    EXPECT_TRUE(session.text(kPlayer + QStringLiteral("/labelTimeProgress")).endsWith(kClipLength))
        << session.text(kPlayer + QStringLiteral("/labelTimeProgress")).toStdString();
    EXPECT_TRUE(session.waitFor([&] { return playerPaintsVideo(session); }, kListWaitMs))
        << session.output().toStdString();
    const QPair<qint64, qint64> clip { firstPage[played].alarmMs, firstPage[played].alarmMs + kClipMs };
    EXPECT_TRUE(clipsAsked(session).contains(clip)) << "the clip of another alarm was asked for";
    ASSERT_TRUE(session.click(kPlayer + QStringLiteral("/pBtnClose")));
    ASSERT_TRUE(session.waitFor([&] { return session.window(kPlayer).isEmpty(); }));

    // Down: the next thirty older alarms; up: the first page again.
    ASSERT_TRUE(session.click(kPage + QStringLiteral("/btnLoadMoreDown")));
    ASSERT_TRUE(session.waitFor(
        [&] {
            const qint64 newest = alarmOf(session, 0);
            return newest >= 0 && newest < firstPage.last().alarmMs && rowCount(session) == kPageRows;
        },
        kListWaitMs))
        << session.output().toStdString();
    expectRowsWithin(shownRows(session), from.toMSecsSinceEpoch(), firstPage.last().alarmMs - 1);
    EXPECT_TRUE(session.visible(kPage + QStringLiteral("/btnLoadMoreUp")));
    EXPECT_TRUE(session.visible(kPage + QStringLiteral("/btnLoadMoreDown")));

    ASSERT_TRUE(session.click(kPage + QStringLiteral("/btnLoadMoreUp")));
    ASSERT_TRUE(session.waitFor(
        [&] { return alarmOf(session, 0) == firstPage.first().alarmMs && rowCount(session) == kPageRows; },
        kListWaitMs))
        << session.output().toStdString();
    EXPECT_EQ(shownRows(session), firstPage);
    EXPECT_FALSE(session.visible(kPage + QStringLiteral("/btnLoadMoreUp")));
    EXPECT_TRUE(session.visible(kPage + QStringLiteral("/btnLoadMoreDown")));
}

namespace {

QString playButtonState(vntest::ClientSession& session)
{
    return session
        .request(QStringLiteral("widget"),
            { { QStringLiteral("path"), kPlayer + QStringLiteral("/pBtnVideoStatus") },
                { QStringLiteral("properties"), QJsonArray { QStringLiteral("status") } } })
        .value(QStringLiteral("properties"))
        .toObject()
        .value(QStringLiteral("status"))
        .toString();
}

} // namespace

// The demo cloud's clips hold ten seconds of video for fifteen-second alarms: the
// player ends early, and its replay button plays the same clip again; a click on
// its progress bar plays the clip from there.
TEST_F(AlarmPageEndToEnd, ASecondPlatformAlarmClipPlaysToItsEndIsReplayedAndSeekedFromThePopUpPlayer)
{
    ASSERT_TRUE(vntest::doubleClickCamera(session, kCamera, &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] { return session.widget(kSearch).value(QStringLiteral("enabled")).toBool(); }, kListWaitMs));

    // From yesterday on, so that the list has alarms early in the day too.
    const QString startEdit = kPage + QStringLiteral("/leStartTime");
    ASSERT_TRUE(openPicker(session, startEdit));
    const QDate yesterday = shownTime(session, startEdit).date().addDays(-1);
    ASSERT_TRUE(session
                    .request(QStringLiteral("selectDate"),
                        { { QStringLiteral("path"), QStringLiteral("baseCalendar") },
                            { QStringLiteral("date"), yesterday.toString(Qt::ISODate) } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    ASSERT_TRUE(session.click(QStringLiteral("baseCalendar/CalendarEnsureBtn")));
    ASSERT_TRUE(session.waitFor([&] { return shownTime(session, startEdit).date() == yesterday; }));
    ASSERT_TRUE(session.click(kSearch));
    // The search's own rows: the list the page opened with is replaced when it ends.
    ASSERT_TRUE(session.waitFor(
        [&] {
            return session.widget(kSearch).value(QStringLiteral("enabled")).toBool()
                && session.visible(kPage + QStringLiteral("/page_1")) && rowCount(session) > 0;
        },
        kListWaitMs))
        << session.output().toStdString();
    const qint64 alarm = alarmOf(session, 0);
    const QPair<qint64, qint64> clip { alarm, alarm + kClipMs };

    ASSERT_TRUE(session.click(rowPart(0, QStringLiteral("lbPicture"))));
    ASSERT_TRUE(session.waitFor([&] { return !session.window(kPlayer).isEmpty(); }, kListWaitMs))
        << session.output().toStdString();
    ASSERT_TRUE(session.waitFor([&] { return playButtonState(session) == QLatin1String("replay"); }, kListWaitMs))
        << "the clip's end gave no replay; label "
        << session.text(kPlayer + QStringLiteral("/labelTimeProgress")).toStdString();
    EXPECT_EQ(session.text(kPlayer + QStringLiteral("/labelTimeProgress")), QStringLiteral("00:00:15") + kClipLength);

    const int asked = clipsAsked(session).size();
    ASSERT_TRUE(session.click(kPlayer + QStringLiteral("/pBtnVideoStatus")));
    ASSERT_TRUE(session.waitFor([&] { return clipsAsked(session).size() > asked; }, kListWaitMs))
        << session.output().toStdString();
    EXPECT_EQ(clipsAsked(session).last(), clip);
    EXPECT_EQ(playButtonState(session), QStringLiteral("play"));
    EXPECT_TRUE(session.waitFor([&] { return playerPaintsVideo(session); }, kListWaitMs))
        << session.output().toStdString();

    // Two thirds along the bar is ten seconds into the clip.
    const QString bar = kPlayer + QStringLiteral("/timeBar");
    const int width = session.widget(bar).value(QStringLiteral("geometry")).toArray().at(2).toInt();
    ASSERT_GT(width, 100);
    const int before = clipsAsked(session).size();
    ASSERT_TRUE(session
                    .request(QStringLiteral("clickAt"),
                        { { QStringLiteral("path"), bar }, { QStringLiteral("at"), QJsonArray { 2 * width / 3, 3 } } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    ASSERT_TRUE(session.waitFor([&] { return clipsAsked(session).size() > before; }, kListWaitMs))
        << session.output().toStdString();
    const QPair<qint64, qint64> seeked = clipsAsked(session).last();
    EXPECT_GE(seeked.first, alarm + 9000);
    EXPECT_LE(seeked.first, alarm + 10000);
    EXPECT_EQ(seeked.second, clip.second);
    // And it ends as it did before.
    EXPECT_TRUE(session.waitFor([&] { return playButtonState(session) == QLatin1String("replay"); }, kListWaitMs));
}
