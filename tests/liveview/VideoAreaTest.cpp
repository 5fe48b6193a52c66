// The live page's video area: the grid's layout for each split mode, zoom,
// split-mode changes, a device that already plays, the sound rules, the one
// binding of the cells to the players, and the failure tips.
#include "LiveviewTestSupport.h"

#include "foundation/VmsCtrlStatus.h"
#include "liveview/VideoAreaCore.h"
#include "liveview/WgtAlreadySave.h"
#include "liveview/WgtDownloadAlreadySave.h"
#include "liveview/WgtVideoArea.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/ZRVideoManagerPlus.h"
#include "tests/support/TipWatcher.h"
#include "uikit/VnTip.h"
#include "uikit/WgtFullScreenHelper.h"
#include "videocell/CellOverlayBar.h"
#include "videocell/WgtVideoItem.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using vntest::hub;

// A core of the test's own: it keeps the mode, reports a new one on the hub
// as the media core does, and notes every surface it is given.
class FakeAreaCore : public VideoAreaCore {
public:
    // One SDK manager and one ZR manager are made per cell, each with that cell's index, so
    // videoManager(i) and zrVideoManager(i) line up with the cell index; the playback pair uses
    // -1.
    explicit FakeAreaCore(QStringList* log)
        : m_log(log)
    {
        for (int i = 0; i < WgtVideoArea::kCells; ++i) {
            m_sdk.push_back(std::make_unique<VideoManagerPlus>(i));
            m_zr.push_back(std::make_unique<ZRVideoManagerPlus>(nullptr, i));
        }
    }

    // Public so a test can read or set the mode directly; starts at 1.
    int mode = 1;

    int splitScreenMode() override { return mode; }
    // Logs first, then stores, then emits on the hub, so the area learns of the change the same
    // way it would from the media core, and the log shows each mode the area asked for.
    void setSplitScreenMode(int value) override
    {
        *m_log << QStringLiteral("mode %1").arg(value);
        mode = value;
        emit hub().signalSplitScreenModeChange(SPLIT_SCREEN_MODE(value));
    }
    // Each attach only logs, e.g. "sdk 3", or "zr 3 null" when the handle is null; the playback
    // surfaces are logged with index -1.
    void attachWindow(int index, HWND window) override { note("sdk", index, window); }
    void attachZrWindow(int index, HWND window) override { note("zr", index, window); }
    void attachPlaybackWindow(HWND window) override { note("sdk", -1, window); }
    void attachPlaybackZrWindow(HWND window) override { note("zr", -1, window); }
    VideoManagerPlus* videoManager(int index) override { return m_sdk[index].get(); }
    ZRVideoManagerPlus* zrVideoManager(int index) override { return m_zr[index].get(); }
    VideoManagerPlus* playbackVideoManager() override { return &m_playbackSdk; }
    ZRVideoManagerPlus* playbackZrVideoManager() override { return &m_playbackZr; }

private:
    // Builds "<kind> <index>" and appends " null" only for a null handle, e.g. note("zr", -1,
    // nullptr) gives "zr -1 null".
    void note(const char* kind, int index, HWND window)
    {
        *m_log << QStringLiteral("%1 %2%3")
                      .arg(QLatin1String(kind))
                      .arg(index)
                      .arg(window ? QString() : QStringLiteral(" null"));
    }

    // Not owned: it points at the fixture's log, which outlives the core because TearDown destroys
    // the area, and with it the core, first.
    QStringList* m_log;
    std::vector<std::unique_ptr<VideoManagerPlus>> m_sdk;
    std::vector<std::unique_ptr<ZRVideoManagerPlus>> m_zr;
    VideoManagerPlus m_playbackSdk { -1 };
    ZRVideoManagerPlus m_playbackZr { nullptr, -1 };
};

// Builds a shown area owning a FakeAreaCore that logs into the fixture's list; tests drive it
// through hub signals and cell signals and inspect the grid, the live infos and the log.
class VideoAreaTest : public vntest::LiveviewTest {
protected:
    void SetUp() override
    {
        LiveviewTest::SetUp();
        // Each window shows a camera, so that its players keep their sound state in its record.
        for (int i = 0; i < WgtVideoArea::kCells; ++i)
            SetLiveDeviceId(i, QStringLiteral("area-camera-%1").arg(i));
        // The area is created only after every window has a device id, so the sound state the area
        // sets lands in each window's record.
        area = std::make_unique<WgtVideoArea>();
        auto fake = std::make_unique<FakeAreaCore>(&log);
        core = fake.get();
        // The area takes ownership of the fake; core stays a raw pointer that is valid as long as
        // area lives.
        area->setCore(std::move(fake));
        area->resize(800, 450);
        area->show();
        // Processing events lets the first show complete, which is when the cells are bound and
        // the grid is laid out.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The area goes first, while the fixture's log and the base fixture's state still exist.
        area.reset();
        // One test sets homeMenuId to 1; it is put back here so later tests start from 0.
        Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = 0;
        ClearVideoLiveInfos();
        LiveviewTest::TearDown();
    }

    // The shown cells as "index@row,column", in index order.
    QStringList shownCells() const
    {
        // The grid is the layout of the page named m_pPage0.
        auto* grid = qobject_cast<QGridLayout*>(area->findChild<QWidget*>(QStringLiteral("m_pPage0"))->layout());
        QStringList cells;
        for (int i = 0; i < WgtVideoArea::kCells; ++i) {
            WgtVideoItem* item = area->cell(i);
            // Hidden cells are left out, so the list holds only what the current mode or zoom
            // shows.
            if (item->isHidden())
                continue;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            // The item's layout index is needed for getItemPosition; the result reads like
            // "5@1,2".
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rowSpan, &columnSpan);
            cells << QStringLiteral("%1@%2,%3").arg(i).arg(row).arg(column);
        }
        return cells;
    }
    // Goes through the fake core so the area hears of the mode as a hub signal, as it would
    // outside the test.
    void setMode(int mode) { core->setSplitScreenMode(mode); }
    // Emitting the cell's zoom signal stands in for a real double-click on that cell.
    void doubleClick(int index) { emit area->cell(index)->signalZoom(index); }
    // A cell counts as having sound when its live info is not muted; the result is a
    // space-separated list such as "0 1 2 3", empty when all are muted.
    static QString soundCells()
    {
        QStringList cells;
        for (int i = 0; i < WgtVideoArea::kCells; ++i) {
            if (!GetVideoLiveInfo(i)->muted)
                cells << QString::number(i);
        }
        return cells.join(QLatin1Char(' '));
    }
    // The tip is looked up among the cell's children; false when none has been created yet.
    bool tipShown(int index) const
    {
        auto* tip = area->cell(index)->findChild<VnTip*>();
        return tip && tip->isVisible();
    }

    QStringList log;
    FakeAreaCore* core = nullptr;
    std::unique_ptr<WgtVideoArea> area;
};

// Mode n shows n*n cells, cell i at row i / n and column i % n: in mode 3 cell 5 sits at 1,2.
TEST_F(VideoAreaTest, EachModeShowsItsFirstCellsRowByRow)
{
    const struct {
        int mode;
        QStringList cells;
    } cases[] = {
        { 1, { "0@0,0" } },
        { 2, { "0@0,0", "1@0,1", "2@1,0", "3@1,1" } },
        { 3, { "0@0,0", "1@0,1", "2@0,2", "3@1,0", "4@1,1", "5@1,2", "6@2,0", "7@2,1", "8@2,2" } },
        { 4,
            { "0@0,0", "1@0,1", "2@0,2", "3@0,3", "4@1,0", "5@1,1", "6@1,2", "7@1,3", "8@2,0", "9@2,1", "10@2,2",
                "11@2,3", "12@3,0", "13@3,1", "14@3,2", "15@3,3" } },
    };
    // From the largest down too, so that a cell placed for a bigger grid is moved back.
    for (int mode : { 4, 1, 3, 2 }) {
        // The trace names the mode in any failure, since the same checks run for each.
        SCOPED_TRACE(mode);
        setMode(mode);
        // cases is ordered by mode, so mode - 1 picks its row.
        EXPECT_EQ(shownCells(), cases[mode - 1].cells);
        // A mode change leaves no cell enlarged.
        EXPECT_EQ(area->zoomIndex(), -1);
    }
}

TEST_F(VideoAreaTest, FirstShowEnlargesCellZeroOnTheLivePage)
{
    auto* stack = area->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(shownCells(), QStringList { "0@0,0" });
    // Before any mode is set, the first show enlarges cell 0 rather than laying out a grid.
    EXPECT_EQ(area->layoutZoom(), 0);
    // The restored mode replaces the enlarged cell by its grid.
    setMode(3);
    EXPECT_EQ(shownCells().size(), 9);
}

TEST_F(VideoAreaTest, DoubleClickEnlargesACellAndAgainRestoresTheGrid)
{
    setMode(3);
    doubleClick(5);
    EXPECT_EQ(shownCells(), QStringList { "5@1,2" });
    QApplication::processEvents();
    // Once the layout has run, the enlarged cell covers the whole page.
    EXPECT_EQ(area->cell(5)->geometry(), area->findChild<QWidget*>(QStringLiteral("m_pPage0"))->rect());
    // The same mode again keeps the enlarged cell.
    setMode(3);
    EXPECT_EQ(shownCells(), QStringList { "5@1,2" });
    // A double-click on the enlarged cell brings back the full 3x3 grid.
    doubleClick(5);
    EXPECT_EQ(shownCells().size(), 9);

    // Cell 4 is enlarged and then the mode changes, which drops the enlargement: mode 2 shows its
    // 4 cells.
    doubleClick(4);
    setMode(2);
    EXPECT_EQ(shownCells().size(), 4);
    doubleClick(2);
    // An enlarged cell keeps its grid position; cell 2 stays at 1,0 in the 2x2 grid.
    EXPECT_EQ(shownCells(), QStringList { "2@1,0" });
}

// An index outside the grid raises the mode to one whose grid holds it (2 in mode 1 gives mode 2;
// 6 in mode 2 gives mode 3; 12 in mode 3 gives mode 4). With cell 4 enlarged, index 0 brings back
// the grid without a mode change. An index already in the grid sets no mode. Every case shows the
// tip on that cell.
TEST_F(VideoAreaTest, ADeviceAlreadyPlayingRaisesTheModeOrLeavesTheZoomAndShowsTheTip)
{
    const struct {
        int mode;
        int zoomed; // -1 for the full grid
        int index;
        QStringList modesSet;
        int cellsShown;
    } cases[] = {
        { 1, -1, 2, { "mode 2" }, 4 },
        { 2, -1, 6, { "mode 3" }, 9 },
        { 3, -1, 12, { "mode 4" }, 16 },
        { 3, 4, 0, {}, 9 },
        { 4, -1, 12, {}, 16 },
        { 2, -1, 3, {}, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 zoom %2 index %3").arg(c.mode).arg(c.zoomed).arg(c.index).toStdString());
        setMode(c.mode);
        if (c.zoomed >= 0)
            doubleClick(c.zoomed);
        // The log is cleared after the setup steps so only the area's reaction to the report is
        // compared.
        log.clear();
        emit hub().signalDeviceAlreadyPlayInIndex(c.index);
        EXPECT_EQ(log, c.modesSet);
        EXPECT_EQ(shownCells().size(), c.cellsShown);
        EXPECT_TRUE(tipShown(c.index));
        // The tip's text is read from the label named lab_Desc inside the cell's VnTip.
        EXPECT_EQ(area->cell(c.index)->findChild<VnTip*>()->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text(),
            QStringLiteral("已在此处播放"));
        // The tip is hidden so that a later case on the same index (12 appears twice) must show it
        // again.
        area->cell(c.index)->findChild<VnTip*>()->hide();
    }
}

// 16 lies past the last cell shown in mode 4 and -1 is negative; neither may set a mode or change
// the grid.
TEST_F(VideoAreaTest, AnIndexOutsideTheGridChangesNothing)
{
    setMode(2);
    log.clear();
    emit hub().signalDeviceAlreadyPlayInIndex(16);
    emit hub().signalDeviceAlreadyPlayInIndex(-1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(shownCells().size(), 4);
}

TEST_F(VideoAreaTest, APressGivesSoundToThatCellAloneExceptOnTheEnlargedCell)
{
    setMode(2);
    // In mode 2 the four shown cells start with sound and all others are muted.
    EXPECT_EQ(soundCells(), QStringLiteral("0 1 2 3"));
    // A press on cell 2 mutes every other cell.
    emit area->cell(2)->signalChangeScreenSoundStauts(2);
    EXPECT_EQ(soundCells(), QStringLiteral("2"));

    doubleClick(1);
    // Enlarging cell 1 gives it sound alone.
    EXPECT_EQ(soundCells(), QStringLiteral("1"));
    // Every cell is unmuted by hand so the next press can be seen to change nothing.
    for (int i = 0; i < WgtVideoArea::kCells; ++i)
        area->cell(i)->setMute(false);
    // A press on the enlarged cell leaves every cell as it is.
    emit area->cell(1)->signalChangeScreenSoundStauts(1);
    // kCells - 1 spaces means all kCells cells are still listed as having sound.
    EXPECT_EQ(soundCells().count(QLatin1Char(' ')), WgtVideoArea::kCells - 1);
}

TEST_F(VideoAreaTest, LeavingTheLivePageMutesAllAndReturningGivesSoundToTheEnlargedCellOnly)
{
    setMode(3);
    emit hub().signalChangeSplitScreenVideoSound(true);
    // Returning to the grid leaves every cell muted, as it was left.
    EXPECT_EQ(soundCells(), QString());
    emit hub().signalChangeSplitScreenVideoSound(false);
    EXPECT_EQ(soundCells(), QString());

    doubleClick(7);
    emit hub().signalChangeSplitScreenVideoSound(true);
    EXPECT_EQ(soundCells(), QString());
    emit hub().signalChangeSplitScreenVideoSound(false);
    // Returning with cell 7 enlarged gives sound back to that cell alone.
    EXPECT_EQ(soundCells(), QStringLiteral("7"));
}

TEST_F(VideoAreaTest, TheCellsAreBoundOnceAtTheFirstShow)
{
    QStringList expected;
    for (int i = 0; i < WgtVideoArea::kCells; ++i)
        expected << QStringLiteral("sdk %1").arg(i) << QStringLiteral("zr %1").arg(i);
    // Expected order: each cell's SDK surface then its ZR surface, in index order, then the
    // playback pair; no handle is null.
    expected << QStringLiteral("sdk -1") << QStringLiteral("zr -1");
    EXPECT_EQ(log, expected);

    log.clear();
    // Hiding and showing again, a mode change and a round trip to playback must not bind any
    // surface again, so the log holds only the mode change.
    area->hide();
    area->show();
    setMode(4);
    area->setVideoMode(1);
    area->setVideoMode(0);
    QApplication::processEvents();
    EXPECT_EQ(log, QStringList { "mode 4" });
}

// A bar that notes what the area asks of it.
class NotingBar : public QWidget, public CellOverlayBar {
public:
    using QWidget::QWidget;
    // The bar is its own widget, so the area places and shows this object directly.
    QWidget* barWidget() override { return this; }
    // A fixed 70 px height, which the geometry check below relies on.
    int barHeight() const override { return 70; }
    // Calls are noted in order so the test can check what the area asks on entering playback.
    void resetCalendarDate() override { calls << "reset date"; }
    void SetCurrentTimeToLocal() override { calls << "noon"; }
    void setShowEnabled(bool enabled) override { showEnabled = enabled; }
    // Shows only while enabled, so a disabled bar stays hidden whatever the pointer does.
    void showIfEnabled() override
    {
        if (showEnabled)
            show();
    }
    // The area's handler is kept so allow() can run it when the day becomes known.
    void setShowAllowedHandler(std::function<void()> handler) override { showAllowed = std::move(handler); }
    // The day is known, as the playback strip learns it.
    void allow()
    {
        // Enabling comes before the handler runs, so the area's handler sees an enabled bar and
        // decides by the pointer's position.
        showEnabled = true;
        showAllowed();
    }

    // What the area called, in order.
    QStringList calls;
    bool showEnabled = true;
    std::function<void()> showAllowed;
};

TEST_F(VideoAreaTest, PlaybackModeShowsThePlaybackCellWithTheStripHiddenAtItsBottom)
{
    // Parented to the playback cell so its geometry is in that cell's coordinates.
    auto* strip = new NotingBar(area->playbackCell());
    area->setTimelineStrip(strip);
    EXPECT_EQ(area->timelineStrip(), strip);
    // A newly set strip starts hidden.
    EXPECT_TRUE(strip->isHidden());
    setMode(2);
    area->setVideoMode(1);
    auto* stack = area->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(strip->isHidden());
    // Entering playback resets the date before setting the time, in that order, and nothing else
    // is asked.
    EXPECT_EQ(strip->calls, (QStringList { "reset date", "noon" }));
    // Showing stays disabled until the day is known.
    EXPECT_FALSE(strip->showEnabled);
    QApplication::processEvents();
    const QWidget* cell = area->playbackCell();
    // The strip spans the cell's width at its bottom: in a cell 400 px high it starts at y 330.
    EXPECT_EQ(strip->geometry(), QRect(0, cell->height() - 70, cell->width(), 70));

    // Back on the live page the grid of the last mode, 2, is shown and the strip stays hidden.
    area->setVideoMode(0);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(shownCells().size(), 4);
    EXPECT_TRUE(strip->isHidden());
}

// The pointer, moved as a user moves it, rests on the playback video before the day is known.
TEST_F(VideoAreaTest, TheStripShowsWheneverThePointerIsOverTheVideoOnceItsDayIsKnown)
{
    auto* strip = new NotingBar(area->playbackCell());
    area->setTimelineStrip(strip);
    Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = 1;
    area->setVideoMode(1);
    QApplication::processEvents();
    const QWidget* video = area->videoContainer();
    // Global coordinates, because QCursor::setPos places the pointer on the screen.
    const QPoint middle = video->mapToGlobal(video->rect().center());
    // A point above and left of the area, so the pointer is outside it.
    const QPoint outside = area->mapToGlobal(QPoint(-40, -40));
    // Events are processed after each move so the area handles it before the next check.
    auto movePointer = [](const QPoint& to) {
        QCursor::setPos(to);
        QApplication::processEvents();
    };

    // Starting outside makes the move to the middle an entry into the video.
    movePointer(outside);
    movePointer(middle);
    EXPECT_TRUE(strip->isHidden()) << "the day is not known yet";
    // The day becomes known while the pointer is on the video, so the strip shows without another
    // move.
    strip->allow();
    EXPECT_TRUE(strip->isVisible()) << "the day arrived with the pointer on the video";

    // Hidden while the pointer stays (a camera chosen again): a move inside brings it back.
    area->setVideoMode(1);
    // Set directly, without the handler, so only a pointer move can show the strip now.
    strip->showEnabled = true;
    EXPECT_TRUE(strip->isHidden());
    // The offset makes this a real move within the video rather than a repeat of the same
    // position.
    movePointer(middle + QPoint(5, 5));
    EXPECT_TRUE(strip->isVisible()) << "a move inside the video";

    movePointer(outside);
    EXPECT_TRUE(strip->isHidden());
    // With the pointer outside, the day arriving must not show the strip.
    strip->allow();
    EXPECT_TRUE(strip->isHidden()) << "the day arrived with the pointer elsewhere";
}

// Each report is paired with the exact tip texts it must raise; an empty list means success and no
// tip.
TEST_F(VideoAreaTest, FailedReportsShowTheirTips)
{
    const struct {
        std::function<void()> report;
        QStringList tips;
    } cases[] = {
        { [] { emit hub().signalTalkStatusChange(1, 0); }, {} },
        { [] { emit hub().signalTalkStatusChange(1, 527); }, { "没有麦克风" } },
        { [] { emit hub().signalTalkStatusChange(1, 530); }, { "开启对讲失败" } },
        { [] { emit hub().signalTalkStatusChange(0, 527); }, { "停止对讲失败" } },
        { [] { emit hub().signalTalkStatusChange(0, 0); }, {} },
        // A call that ended without the user says why, in the words of the error table.
        { [] { emit hub().signalTalkEnded(544); }, { "对讲已结束：网络连接超时，请重试" } },
        { [] { emit hub().signalTalkEnded(521); }, { "对讲已结束：设备不在线" } },
        { [] { emit hub().signalTalkEnded(527); }, { "对讲已结束：麦克风已断开或没有声音" } },
        { [] { emit hub().signalRecordStatusChange(true, 1, QString()); }, { "开启录像失败" } },
        { [] { emit hub().signalRecordStatusChange(false, 1, QString()); }, { "停止录像失败" } },
        { [] { emit hub().signalRecordStatusChange(true, 0, QString()); }, {} },
        { [] { emit hub().signalRecordStatusChange(true, 547, "/r/a.mp4"); }, { "开启录像失败：文件夹无法写入" } },
        { [] { emit hub().signalRecordWriteFailed(546, "/r/门-1.mp4"); },
            { "磁盘空间不足，录像已结束，已保存到 /r/门-1.mp4" } },
        { [] { emit hub().signalRecordWriteFailed(548, "/r/a.mp4"); },
            { "文件超出系统允许的大小，录像已结束，已保存到 /r/a.mp4" } },
        { [] { emit hub().signalRecordWriteFailed(547, QString()); }, { "文件夹无法写入，录像已结束，未能保存" } },
        { [] { emit hub().signalRecordWriteFailed(550, QString()); },
            { "录像文件已被移走或删除，录像已结束，未能保存" } },
        { [] { emit hub().signalScreenShotFinish(520, "/c/a.jpg"); }, { "截图失败，请重试" } },
        { [] { emit hub().signalScreenShotFinish(546, "/c/a.jpg"); }, { "截图失败：磁盘空间不足" } },
        { [] { emit hub().signalScreenShotFinish(547, "/c/a.jpg"); }, { "截图失败：文件夹无法写入" } },
        { [] { emit hub().signalUIHasDeviceRecord(); }, { "当前已有设备正在录像中" } },
        { [this] { area->slotDownloadVideoStatusChange(1, 3); }, { "开启下载失败" } },
        { [this] { area->slotDownloadVideoStatusChangeNew(0, 3); }, { "停止下载失败" } },
        { [this] { area->slotDownloadVideoStatusChange(1, 0); }, {} },
        { [this] { area->slotDownloadVideoError(3); }, { "下载失败，请检查电脑的联网状态。" } },
        { [this] { area->slotDownloadVideoError(0); }, {} },
    };
    for (const auto& c : cases) {
        // A new watcher per case, so it holds only that report's tips.
        vntest::TipWatcher tips;
        c.report();
        // The whole list is compared, so an extra tip fails as well as a missing one.
        EXPECT_EQ(tips.texts, c.tips);
    }
}

// A recording ended by a failed write says why and where its file went, a long text: its tip stays
// long enough to be read, longer for a longer text. Other tips keep their short time.
TEST_F(VideoAreaTest, AWriteFailureTipStaysLongEnoughToBeRead)
{
    // 59 characters long, a realistic recording path.
    const QString kept = QStringLiteral("/home/demo/Videos/大门摄像头-sdk-demo-0001-20231115-08-30-05.mp4");
    // 82 characters, longer than the path above, to show the duration grows with the text.
    const QString longer = QStringLiteral("/home/demo/Videos/") + QString(60, QLatin1Char('x')) + ".mp4";
    vntest::TipWatcher tips;
    emit hub().signalRecordWriteFailed(547, QString());
    emit hub().signalRecordWriteFailed(546, kept);
    emit hub().signalRecordWriteFailed(546, longer);
    emit hub().signalScreenShotFinish(546, "/c/a.jpg");
    emit hub().signalRecordStatusChange(false, 1, QString());
    // On failure the texts are printed, so a missing or extra tip can be seen.
    ASSERT_EQ(tips.durations.size(), 5) << tips.texts.join('\n').toStdString();
    EXPECT_GE(tips.durations[0], 6000) << tips.texts[0].toStdString();
    EXPECT_GE(tips.durations[1], 6000) << tips.texts[1].toStdString();
    EXPECT_GT(tips.durations[2], tips.durations[1]) << "a longer text stays longer";
    // A screenshot failure and a failed recording stop keep the short 1500 ms.
    EXPECT_EQ(tips.durations[3], 1500);
    EXPECT_EQ(tips.durations[4], 1500);
}

TEST_F(VideoAreaTest, ASavedFileHidesTheDownloadToastAndADownloadTheSaveToast)
{
    // A download report shows the download toast.
    emit hub().signalUIOpenDownloadAlreadySaveFile(QStringLiteral("/tmp"));
    EXPECT_TRUE(area->downloadToast()->isVisible());
    emit hub().signalUIOpenAlreadySaveFile(QStringLiteral("/tmp"), QString());
    EXPECT_TRUE(area->saveToast()->isVisible());
    // The save toast replaces the download toast; only one is shown at a time.
    EXPECT_FALSE(area->downloadToast()->isVisible());
    emit hub().signalUIOpenDownloadAlreadySaveFile(QStringLiteral("/tmp"));
    EXPECT_FALSE(area->saveToast()->isVisible());
    // The download toast sits 16 px from the left and above the container's bottom.
    const QWidget* container = area->videoContainer();
    // QRect::bottomLeft() is (left, top + height - 1), so this places the toast's last row 16 px
    // above the container's bottom edge: y 433 in a container 450 px high.
    EXPECT_EQ(area->downloadToast()->geometry().bottomLeft(), QPoint(16, container->height() - 16 - 1));
    // Logging out hides the download toast.
    emit hub().signalLogout();
    EXPECT_FALSE(area->downloadToast()->isVisible());
}

} // namespace
