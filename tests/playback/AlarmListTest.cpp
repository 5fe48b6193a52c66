// The alarm list over second-platform records: content sizes, the load-more
// buttons, thumbnails by id and opening the pop-up player from a row.
#include "FakeEventListCore.h"
#include "devicerecords/AlarmEventModel.h"
#include "foundation/CSignalCtrlMsg.h"
#include "playback/AlarmVediosSubPage.h"
#include "playback/AlarmVideoItemWidget.h"
#include "playback/WgtPlayBack.h"
#include "uikit/QThumbnailLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The one device every list here belongs to; SetUp registers it with the fake core under type code
// 3, the code the page tests give second-platform cameras.
const QString kZr = QStringLiteral("zr-list-0001");

// Builds one heap record whose clip runs 15 s from its alarm time, e.g. 1714528800000 to
// 1714528815000; records handed to setZrEventItems become the page's to delete, as
// ANewListDeletesTheOldRowsWithTheirRecords checks.
AlarmEventModel* record(const QString& id, qint64 timeMs = 1714528800000)
{
    auto* r = new AlarmEventModel;
    r->alarmId = id;
    r->alarmTime = std::uint64_t(timeMs);
    r->alarmType = QStringLiteral("VOICE");
    r->vStartTime = std::uint64_t(timeMs);
    r->vEndTime = std::uint64_t(timeMs + 15000);
    return r;
}

// Ids run a0, a1 and so on to a<n-1>, all at the default time; n of zero gives an empty list.
QList<AlarmEventModel*> records(int n)
{
    QList<AlarmEventModel*> list;
    for (int i = 0; i < n; ++i)
        list << record(QStringLiteral("a%1").arg(i));
    return list;
}

// Members are built in declaration order, so the fake core exists before the player that calls it
// and the player before the page that opens it; they are destroyed in reverse, page first.
class AlarmListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.types = { { kZr, 3 } };
        // 1700 wide leaves room for five full-size rows: 20 + 5 × 280 + 4 × 14 + 20 = 1496.
        page.resize(1700, 900);
    }

    FakeEventListCore core;
    WgtPlayBack player { nullptr, &core };
    AlarmVediosSubPage page { nullptr, &player };
};

TEST_F(AlarmListTest, ContentSizeFollowsTheNumberOfRows)
{
    // Room for full-size rows: 280 x 188, 14 apart, 20 from the edges, 205 a line and 50 below.
    const struct {
        int rows;
        QSize size;
    } cases[]
        = { { 0, { 0, 50 } }, { 3, { 908, 255 } }, { 5, { 1496, 255 } }, { 7, { 1496, 460 } }, { 30, { 1496, 1280 } } };
    for (const auto& c : cases) {
        page.setZrEventItems(kZr, records(c.rows));
        EXPECT_EQ(page.content()->minimumSize(), c.size) << c.rows;
        EXPECT_EQ(page.rows().size(), c.rows);
        for (AlarmVideoItemWidget* row : page.rows())
            EXPECT_EQ(row->size(), QSize(280, 188));
        // Setting a list never shows a load-more button by itself; the buttons appear only through
        // showLoadMoreUp or showLoadMoreDown.
        EXPECT_TRUE(page.loadMoreUp()->isHidden());
        EXPECT_TRUE(page.loadMoreDown()->isHidden());
    }
}

TEST_F(AlarmListTest, RowsFitThePageWidthFiveToALineWhereTheyHaveRoom)
{
    page.setZrEventItems(kZr, records(12));
    // The down button is shown so its centred place can be checked at each width.
    page.showLoadMoreDown(true);
    page.show();
    struct Case {
        int width;
        int columns;
    };
    for (const Case& c : { Case { 560, 3 }, Case { 940, 5 }, Case { 1200, 5 } }) {
        const int width = c.width;
        SCOPED_TRACE(width);
        page.resize(width, 600);
        // Lets the resize reach the layout before rows and the viewport are measured.
        QApplication::processEvents();
        auto* area = page.findChild<QScrollArea*>();
        const QSize row = page.rows().first()->size();
        // Below 1496 the rows shrink instead of wrapping early, staying within [kMinRowWidth,
        // kMaxRowWidth). At 560 only three fit, while at 940 and 1200 five still do.
        EXPECT_GE(row.width(), AlarmVediosSubPage::kMinRowWidth);
        EXPECT_LT(row.width(), AlarmVediosSubPage::kMaxRowWidth);
        EXPECT_LE(page.content()->width(), area->viewport()->width()) << "nothing behind a sideways scroll bar";
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        // The last row of the first line and the centred button lie within the view.
        const QWidget* last = page.rows().at(c.columns - 1);
        // Rows 0 to columns − 1 share the first line's y and the next row starts a lower line,
        // which is how the column count is read.
        EXPECT_EQ(last->y(), page.rows().first()->y());
        EXPECT_GT(page.rows().at(c.columns)->y(), last->y());
        EXPECT_LE(last->mapTo(page.content(), QPoint(last->width(), 0)).x(), area->viewport()->width());
        const QPushButton* more = page.loadMoreDown();
        EXPECT_LE(more->geometry().right(), area->viewport()->width());
        EXPECT_TRUE(more->isVisible());
    }
    // rowSize caps at the full 280 × 188 however wide the page is, and never goes under
    // kMinRowWidth, even for zero.
    EXPECT_EQ(AlarmVediosSubPage::rowSize(1000000), QSize(280, 188));
    EXPECT_EQ(AlarmVediosSubPage::rowSize(0).width(), AlarmVediosSubPage::kMinRowWidth);
}

TEST_F(AlarmListTest, ANewListDeletesTheOldRowsWithTheirRecords)
{
    QList<AlarmEventModel*> first = records(3);
    // AlarmEventModel is a QObject, so the QPointer turns null once the page deletes the record
    // along with its old row.
    QPointer<AlarmEventModel> kept(first.first());
    page.setZrEventItems(kZr, first);
    ASSERT_FALSE(kept.isNull());
    page.setZrEventItems(kZr, records(2));
    EXPECT_TRUE(kept.isNull());
}

TEST_F(AlarmListTest, LoadMoreButtonsAddTheirHeightOnceAndSayTheirDirection)
{
    page.setZrEventItems(kZr, records(7));
    page.show();
    QApplication::processEvents();
    const int base = page.content()->height();
    page.showLoadMoreDown(true);
    page.showLoadMoreDown(true);
    // Each shown button adds 80 to the content height. Showing an already shown button adds
    // nothing, and hiding a hidden one takes nothing away.
    EXPECT_EQ(page.content()->height(), base + 80);
    page.showLoadMoreUp(false);
    EXPECT_EQ(page.content()->height(), base + 80);
    page.showLoadMoreUp(true);
    EXPECT_EQ(page.content()->height(), base + 160);
    EXPECT_EQ(page.loadMoreUp()->text(), QStringLiteral("点击向上加载更多视频"));
    EXPECT_EQ(page.loadMoreDown()->text(), QStringLiteral("点击向下加载更多视频"));

    // signalLoadMore carries true for the down button and false for the up one.
    QSignalSpy more(&page, &AlarmVediosSubPage::signalLoadMore);
    page.loadMoreDown()->click();
    page.loadMoreUp()->click();
    ASSERT_EQ(more.size(), 2);
    EXPECT_TRUE(more.at(0).at(0).toBool());
    EXPECT_FALSE(more.at(1).at(0).toBool());

    // A new list hides both again.
    page.setZrEventItems(kZr, records(7));
    EXPECT_TRUE(page.loadMoreUp()->isHidden());
    EXPECT_TRUE(page.loadMoreDown()->isHidden());
}

TEST_F(AlarmListTest, AThumbnailReachesOnlyTheRowsOfItsId)
{
    QList<AlarmEventModel*> list = records(3);
    // A second record with id a1 makes two rows share the id; both must take the picture.
    list << record(QStringLiteral("a1"));
    page.setZrEventItems(kZr, list);
    QPixmap picture(64, 36);
    picture.fill(Qt::red);
    emit CSignalCtrlMsg::Instance().signalThumbnail(QStringLiteral("a1"), picture);
    // A thumbnail with an empty id reaches no row.
    emit CSignalCtrlMsg::Instance().signalThumbnail(QString(), picture);
    for (AlarmVideoItemWidget* row : page.rows()) {
        const QPixmap shown = row->picture()->pixmap(Qt::ReturnByValue);
        // A row counts as red only if it holds a picture whose pixel at (1, 1) is red; rows with
        // no picture compare false.
        const bool red = !shown.isNull() && shown.toImage().pixelColor(1, 1) == QColor(Qt::red);
        EXPECT_EQ(red, row->record()->alarmId == QLatin1String("a1")) << row->record()->alarmId.toStdString();
    }
}

TEST_F(AlarmListTest, ASecondPlatformRowShowsItsAlarmTimeAsNameAndClockTime)
{
    // On the devices' clock, whatever the computer's zone.
    const qint64 time = QDateTime(QDate(2024, 5, 1), QTime(16, 38, 5), Qt::OffsetFromUTC, 28800).toMSecsSinceEpoch();
    page.setZrEventItems(kZr, { record(QStringLiteral("a0"), time) });
    AlarmVideoItemWidget* row = page.rows().first();
    // The name shows the raw millisecond count in decimal, not a formatted time.
    EXPECT_EQ(row->nameText(), QString::number(time));
    EXPECT_EQ(row->timeText(), QStringLiteral("16:38:05"));
}

TEST_F(AlarmListTest, OnlyALeftPressOnTheThumbnailOpensThePlayerOnTheRowsClip)
{
    const qint64 time = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::OffsetFromUTC, 28800).toMSecsSinceEpoch();
    page.setZrEventItems(kZr, { record(QStringLiteral("a0"), time) });
    page.show();
    QApplication::processEvents();
    AlarmVideoItemWidget* row = page.rows().first();
    // A right press on the picture and a left press on the name label both leave the player
    // closed.
    QTest::mousePress(row->picture(), Qt::RightButton);
    QTest::mousePress(row->findChild<QLabel*>(QStringLiteral("lbName")), Qt::LeftButton);
    EXPECT_FALSE(player.isVisible());

    QTest::mousePress(row->picture(), Qt::LeftButton);
    ASSERT_TRUE(player.isVisible());
    // The player opens at the page's own size, on the row's device and its 15 s clip window.
    EXPECT_EQ(player.size(), page.size());
    EXPECT_EQ(player.deviceId(), kZr);
    EXPECT_EQ(player.startMs(), time);
    EXPECT_EQ(player.endMs(), time + 15000);
    // The title joins the text for the record's VOICE type with the alarm's clock time, and the
    // icon's style names the sound picture.
    EXPECT_EQ(player.findChild<QLabel*>(QStringLiteral("labDeviceName"))->text(), QStringLiteral("声音告警 10:00:00"));
    EXPECT_TRUE(player.findChild<QLabel*>(QStringLiteral("labTypeIcon"))->styleSheet().contains("alarm_sound"));
    // The fake core logs each call as text; the attach call carries device, start and end in ms,
    // and an empty last argument.
    EXPECT_TRUE(core.calls.join(' ').contains(
        QStringLiteral("AttachZrEventListDevice(%1,%2,%3,)").arg(kZr).arg(time).arg(time + 15000)));

    // Another row while the player is open plays that row's clip.
    const qint64 later = time + 600000;
    // A new list replaces the row while the player stays open.
    page.setZrEventItems(kZr, { record(QStringLiteral("a9"), later) });
    core.calls.clear();
    QTest::mousePress(page.rows().first()->picture(), Qt::LeftButton);
    EXPECT_TRUE(core.calls.join(' ').contains(QStringLiteral("AttachZrEventListDevice(%1,%2,").arg(kZr).arg(later)))
        << core.calls.join(' ').toStdString();

    core.calls.clear();
    page.closePlayer();
    EXPECT_FALSE(player.isVisible());
    // Closing stops both kinds of event-list video in this order and makes no other call.
    EXPECT_EQ(core.calls, QStringList({ "stopEventListVideo", "stopEventListZrVideo" }));
}

} // namespace
