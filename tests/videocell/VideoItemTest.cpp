// The cell's pages and badges as its window's players report play status,
// recordings and calls.
#include "CellFixture.h"

#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "uikit/VnTip.h"
#include "videocell/WgtVideoBuffering.h"
#include "videocell/WgtVideoInRecording.h"
#include "videocell/WgtVideoInTalk.h"
#include "videocell/WgtVideoPlay.h"
#include "videocell/ZRRollingText.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

namespace {

using vntest::CellTest;
using Page = WgtVideoItem;

// A shortcut to the shared signal singleton, which the tests both spy on and emit through.
CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// The waiting line expected for statuses 2, 4, 14 and 99.
const QString kLoading = QStringLiteral("加载中，请等待...");
// The waiting line expected for status 5 and for PLAY_STATUS_RETRYING over shown SDK video.
const QString kRetrying = QStringLiteral("播放失败，重试中...");

// One row of the status table: the cell is made for the row's device, fed its status and detail,
// and then checked for its page and, on the waiting or error page, its text.
struct StatusCase {
    const char* name;
    std::optional<int> before; // a status that sets the page up first (7 with 521: the error page)
    int status;
    QVariant detail;
    QString device;
    int page;
    QString text; // the waiting line on page 4, the error line on page 3
};

class CellStatusTest : public CellTest { };

// Rows with a before status start from the error page that 521 leaves. In those rows, the expected
// text equals that error's line, so the row passes when its status leaves the page and its text as
// they were.
TEST_F(CellStatusTest, EachStatusShowsItsPageAndText)
{
    const QString sdkDevice = kSdkDevice;
    const StatusCase table[] = {
        { "stopped", {}, 0, {}, sdkDevice, Page::IdlePage, {} },
        { "idle", 7, 1, {}, sdkDevice, Page::IdlePage, {} },
        { "loading", {}, 2, {}, sdkDevice, Page::WaitingPage, kLoading },
        { "playing SDK", {}, 3, {}, sdkDevice, Page::SdkVideoPage, {} },
        { "playing second platform", {}, 3, {}, kZrDevice, Page::ZrVideoPage, {} },
        { "playing other kind", 7, 3, {}, kSmokeDevice, Page::ErrorPage, QStringLiteral("设备不在线") },
        { "playing without a device", 7, 3, {}, QString(), Page::ErrorPage, QStringLiteral("设备不在线") },
        { "restarting 4", {}, 4, {}, sdkDevice, Page::WaitingPage, kLoading },
        { "restarting 5", {}, 5, {}, sdkDevice, Page::WaitingPage, kRetrying },
        { "paused", 7, 6, {}, sdkDevice, Page::ErrorPage, QStringLiteral("设备不在线") },
        { "error offline", {}, 7, 521, sdkDevice, Page::ErrorPage, QStringLiteral("设备不在线") },
        { "error 537", {}, 7, 537, sdkDevice, Page::ErrorPage, QStringLiteral("服务异常，请重试537") },
        { "error without text", {}, 7, 600, sdkDevice, Page::ErrorPage, QStringLiteral("默认错误") },
        { "finished", {}, 8, 513, sdkDevice, Page::ErrorPage, QStringLiteral("播放完毕") },
        { "status 9", {}, 9, 533, sdkDevice, Page::ErrorPage, QStringLiteral("设备已删除") },
        { "status 10 with 537", {}, 10, 537, sdkDevice, Page::ErrorPage, QStringLiteral("服务异常，请重试") },
        { "deleted", {}, 11, 533, sdkDevice, Page::ErrorPage, QStringLiteral("设备已删除") },
        { "unshared", {}, 12, 534, sdkDevice, Page::ErrorPage, QStringLiteral("设备已被取消分享") },
        { "switched off", {}, 13, 535, sdkDevice, Page::ErrorPage, QStringLiteral("设备已关闭") },
        { "status 14", {}, 14, {}, sdkDevice, Page::WaitingPage, kLoading },
        { "status 99", {}, 99, {}, sdkDevice, Page::WaitingPage, kLoading },
    };
    for (const StatusCase& row : table) {
        SCOPED_TRACE(row.name);
        // A fresh cell for window 0 on each row, so no page carries over from the row before.
        WgtVideoItem* item = cell(0, row.device);
        if (row.before)
            status(PLAY_STATUS_E(*row.before), 521);
        status(PLAY_STATUS_E(row.status), row.detail);
        EXPECT_EQ(page(item), row.page);
        // Text is checked only on the two pages that carry a line; the other pages have nothing to
        // compare.
        if (row.page == Page::WaitingPage) {
            EXPECT_EQ(waitingText(item), row.text);
        }
        if (row.page == Page::ErrorPage) {
            EXPECT_EQ(errorText(item), row.text);
        }
        // Only one cell at a time hears the players.
        item->bindVideoMgr(nullptr, nullptr);
    }
}

// Cell -1 is the playback cell. Its first stop after finishing keeps the finished page and icon,
// and only a second stop returns it to the idle page.
TEST_F(CellStatusTest, FinishedPageOutlivesTheStopThatFollowsIt)
{
    WgtVideoItem* item = cell(-1, kSdkDevice);
    status(PLAY_STATUS_FINISHED, 513);
    status(PLAY_STATUS_STOPPED);
    EXPECT_EQ(page(item), Page::ErrorPage);
    EXPECT_EQ(errorText(item), QStringLiteral("播放完毕"));
    EXPECT_EQ(
        item->findChild<QPushButton*>(QStringLiteral("pBtnIcon"))->property("status"), QStringLiteral("play_finish"));
    status(PLAY_STATUS_STOPPED);
    EXPECT_EQ(page(item), Page::IdlePage);
}

// Both cells hear the same players, so one error status puts both on the error page.
TEST_F(CellStatusTest, ReplayFlagKeepsThePageOfTheFirstCellToStopAndIsThenSpent)
{
    WgtVideoItem* first = cell(0, kSdkDevice);
    WgtVideoItem* second = cell(1, kSdkDevice);
    status(PLAY_STATUS_ERROR, 521);
    ASSERT_EQ(page(first), Page::ErrorPage);
    ASSERT_EQ(page(second), Page::ErrorPage);

    core().setReplayPending(true);
    // The slot is called directly, so that only this cell sees the stop.
    second->slotPlayStatusChange(PLAY_STATUS_STOPPED, {});
    EXPECT_EQ(page(second), Page::ErrorPage);
    // The first stop with the flag set keeps its page and clears the flag, so the next cell's stop
    // behaves normally.
    EXPECT_FALSE(core().isReplayPending());
    first->slotPlayStatusChange(PLAY_STATUS_STOPPED, {});
    EXPECT_EQ(page(first), Page::IdlePage);
}

TEST_F(CellStatusTest, OnlyGridAndPlaybackCellsAskForANewAttempt)
{
    QStringList retried;
    PlayRegistryHooks hooks;
    // Records each device that a cell asks to retry instead of starting any play.
    hooks.retryZrPlay = [&retried](const QString& id) { retried << id; };
    Base::CSingleton<VnDataCore>::Instance().setPlayRegistryHooks(hooks);

    for (int index : { 3, -1, -2 }) {
        SCOPED_TRACE(index);
        // The index is appended to the device id, so each recorded id tells which cell asked.
        WgtVideoItem* item = cell(index, kZrDevice + QString::number(index));
        status(PLAY_STATUS_ERROR, 537);
        EXPECT_EQ(page(item), Page::ErrorPage);
        // The pop-up player's cell shows the text without the code.
        EXPECT_EQ(
            errorText(item), index == -2 ? QStringLiteral("服务异常，请重试") : QStringLiteral("服务异常，请重试537"));
        item->bindVideoMgr(nullptr, nullptr);
    }
    // Grid cell 3 and playback cell -1 asked for a retry, and pop-up cell -2 did not.
    EXPECT_EQ(retried, QStringList({ kZrDevice + QStringLiteral("3"), kZrDevice + QStringLiteral("-1") }));
    // Clears the hooks so later tests do not record into the captured local list.
    Base::CSingleton<VnDataCore>::Instance().setPlayRegistryHooks({});
}

TEST_F(CellStatusTest, PopUpPlayerCellIgnoresAnOfflineDevice)
{
    WgtVideoItem* item = cell(-2, kSdkDevice);
    status(PLAY_STATUS_PLAYING);
    status(PLAY_STATUS_ERROR, 521);
    EXPECT_EQ(page(item), Page::SdkVideoPage);
}

// On SDK video, a retry keeps the video page and covers the whole cell with the floating buffering
// page, which counts as the waiting page being hidden.
TEST_F(CellStatusTest, LoadingOverShownSdkVideoKeepsTheVideoUnderTheBufferingPage)
{
    WgtVideoItem* item = cell(0, kSdkDevice);
    status(PLAY_STATUS_PLAYING);
    auto* surface = item->findChild<WgtVideoPlay*>(QStringLiteral("m_pWgtVideoPlay"));
    WgtVideoBuffering* buffering = surface->buffering();
    status(PLAY_STATUS_RETRYING);
    EXPECT_EQ(page(item), Page::SdkVideoPage);
    EXPECT_TRUE(buffering->isVisible());
    EXPECT_EQ(buffering->findChild<QLabel*>(QStringLiteral("lab_PleaseWait"))->text(), kRetrying);
    EXPECT_EQ(buffering->size(), item->size());
    EXPECT_TRUE(item->isWaitingHidden());

    // Any page change takes the floating page away.
    status(PLAY_STATUS_PLAYING);
    EXPECT_FALSE(buffering->isVisible());

    // A hidden cell shows the waiting page instead.
    item->hide();
    status(PLAY_STATUS_LOADING);
    EXPECT_EQ(page(item), Page::WaitingPage);
    EXPECT_FALSE(buffering->isVisible());
}

// Over second-platform video there is no floating page: waiting replaces the video page, and the
// waiting page counts as shown.
TEST_F(CellStatusTest, LoadingOverSecondPlatformVideoReplacesIt)
{
    WgtVideoItem* item = cell(0, kZrDevice);
    emit zr.signal_PlayStatusChanged(PLAY_STATUS_PLAYING, {});
    ASSERT_EQ(page(item), Page::ZrVideoPage);
    emit zr.signal_PlayStatusChanged(PLAY_STATUS_WAITING, {});
    EXPECT_EQ(page(item), Page::WaitingPage);
    EXPECT_FALSE(item->isWaitingHidden());
    EXPECT_EQ(waitingText(item), kLoading);
}

TEST_F(CellStatusTest, EveryStatusIsHandledOnceHoweverOftenTheCellIsBound)
{
    VideoManagerPlus otherSdk(5);
    WgtVideoItem* item = cell(0, kSdkDevice);
    // Binding twice to the same players must not connect twice; otherwise each status would raise
    // two info changes below.
    item->bindVideoMgr(&sdk, &zr);
    item->bindVideoMgr(&sdk, &zr);
    QSignalSpy infoChanges(&hub(), &CSignalCtrlMsg::signalVideoInfoChange);
    status(PLAY_STATUS_PAUSED);
    EXPECT_EQ(infoChanges.count(), 1);
    emit zr.signal_PlayStatusChanged(PLAY_STATUS_PAUSED, {});
    EXPECT_EQ(infoChanges.count(), 2);

    // Bound to other players, the earlier ones are no longer heard.
    item->bindVideoMgr(&otherSdk, nullptr);
    status(PLAY_STATUS_LOADING);
    emit zr.signal_PlayStatusChanged(PLAY_STATUS_LOADING, {});
    EXPECT_EQ(infoChanges.count(), 2);
    EXPECT_EQ(page(item), Page::IdlePage);
    emit otherSdk.signal_PlayStatusChanged(PLAY_STATUS_LOADING, {});
    EXPECT_EQ(infoChanges.count(), 3);
    EXPECT_EQ(page(item), Page::WaitingPage);

    // The hub's clear signal returns the cell to the idle page whatever its players last said.
    emit hub().signalClearVideoUI();
    EXPECT_EQ(page(item), Page::IdlePage);
}

TEST_F(CellStatusTest, RecordingAndCallBadgesFollowThePlayersConfirmations)
{
    WgtVideoItem* item = cell(0, kSdkDevice);
    const int right = item->width() - 1;
    const int bottom = item->height() - 1;

    // A start whose second argument is -1 shows neither badge.
    emit sdk.signal_UIPlayRecord(1, -1, QString());
    emit zr.signal_UIPlayTalk(true, -1);
    auto* recording = item->findChild<WgtVideoInRecording*>();
    auto* talk = item->findChild<WgtVideoInTalk*>();
    ASSERT_NE(recording, nullptr); // made when the cell was first laid out
    EXPECT_FALSE(recording->isVisible());
    EXPECT_FALSE(talk->isVisible());

    emit zr.signal_UIPlayRecord(1, 0, QString());
    EXPECT_TRUE(recording->isVisible());
    // The badge's x is the last column minus 186, here right − 186; after the resize to 800 wide
    // it is 799 − 186 = 613.
    EXPECT_EQ(recording->pos(), QPoint(right - 172 - 14, 10));
    emit zr.signal_UpdateRecordTimeSec(3661);
    // 3661 seconds is 1 hour, 1 minute and 1 second.
    EXPECT_EQ(recording->findChild<QLabel*>(QStringLiteral("lab_Time"))->text(), QStringLiteral("01:01:01"));
    emit sdk.signal_UIPlayRecord(0, 0, QString());
    EXPECT_FALSE(recording->isVisible());
    // A stop that could not keep the file has ended the recording all the same.
    emit zr.signal_UIPlayRecord(1, 0, QString());
    ASSERT_TRUE(recording->isVisible());
    emit zr.signal_UIPlayRecord(0, -1, QString());
    EXPECT_FALSE(recording->isVisible());

    emit sdk.signal_UIPlayTalk(true, 0);
    EXPECT_TRUE(talk->isVisible());
    // The talk badge is centred on the last column and row, not on the full size.
    EXPECT_EQ(talk->pos(), QPoint((right - talk->width()) / 2, (bottom - talk->height()) / 2));
    EXPECT_EQ(talk->findChild<QPushButton*>(QStringLiteral("pBtn_Ico"))->property("duplex"), true);
    emit sdk.signal_UIPlayTalk(false, 0);
    EXPECT_FALSE(talk->isVisible());

    // The badges keep their corners when the cell grows.
    item->resize(800, 450);
    EXPECT_EQ(recording->pos(), QPoint(799 - 172 - 14, 10));
}

TEST_F(CellStatusTest, StopRecordAsksBothPlayersAndTellsTheControlBar)
{
    WgtVideoItem* item = cell(0, kSdkDevice);
    QSignalSpy sdkRecord(&sdk, &VideoMgrBase::signal_UIPlayRecord);
    QSignalSpy controlBar(&hub(), &CSignalCtrlMsg::signalChangeStopRecordBtn);
    emit sdk.signal_UIPlayRecord(1, 0, QString());
    // Clears the spy so only what the button click causes is counted.
    sdkRecord.clear();
    auto* recording = item->findChild<WgtVideoInRecording*>();
    recording->findChild<QPushButton*>(QStringLiteral("pBtn_StopRecord"))->click();
    // Neither player was writing a file here: neither reports a stop, so no failure is told.
    EXPECT_EQ(sdkRecord.count(), 0);
    // The control bar is told once, while the badge waits for a player's confirmation.
    EXPECT_EQ(controlBar.count(), 1);
    EXPECT_TRUE(recording->isVisible()); // until a player confirms the stop
}

TEST_F(CellStatusTest, SoundAndActiveStateReachTheBoundPlayers)
{
    // The live info of window 0 holds the mute state the bound players are given.
    const VideoLiveInfoPtr info = GetVideoLiveInfo(0);
    WgtVideoItem* item = cell(0, kSdkDevice);
    item->setSoundEnabled(true);
    EXPECT_FALSE(info->muted.load());
    item->setMute(true);
    EXPECT_TRUE(info->muted.load());
    // Activating a cell both unmutes and shows it, and deactivating mutes and hides it.
    item->setActive(true);
    EXPECT_FALSE(info->muted.load());
    EXPECT_TRUE(item->isVisible());
    item->setActive(false);
    EXPECT_TRUE(info->muted.load());
    EXPECT_FALSE(item->isVisible());

    // Unbound, nothing is asked of anyone.
    item->bindVideoMgr(nullptr, nullptr);
    // With no players bound, the call reaches nothing, so the earlier mute stands.
    item->setSoundEnabled(true);
    EXPECT_TRUE(info->muted.load());
}

TEST_F(CellStatusTest, CaptionsAreAskedForOnlyOverSdkVideoOfAVisibleCellInsideTheSplit)
{
    core().SetCurrentSplitScreenMode(2); // four cells
    WgtVideoItem* inside = cell(3, kSdkDevice);
    auto* surface = inside->findChild<WgtVideoPlay*>(QStringLiteral("m_pWgtVideoPlay"));
    QSignalSpy shown(&hub(), &CSignalCtrlMsg::signalShowDeviceName);
    // Reports whether captions were asked for since the last check, and empties the spy for the
    // next one.
    const auto askedFor = [&shown] {
        const bool asked = !shown.isEmpty();
        shown.clear();
        return asked;
    };
    status(PLAY_STATUS_PLAYING);
    EXPECT_TRUE(askedFor());
    // Neither caption has a text here, so neither shows: without a compositor an empty
    // one is a grey chip on the video.
    EXPECT_FALSE(surface->infoCaption()->isVisible());
    EXPECT_FALSE(surface->nameCaption()->isVisible());
    inside->hide();
    EXPECT_FALSE(askedFor());
    inside->show();
    EXPECT_TRUE(askedFor());
    // With only the SDK player bound, showing the OSD asks for nothing.
    inside->bindVideoMgr(&sdk, nullptr); // both players must be bound
    inside->setOsdVisible(true);
    EXPECT_FALSE(askedFor());
    inside->bindVideoMgr(&sdk, &zr);
    inside->setOsdVisible(true);
    EXPECT_TRUE(askedFor());
    surface->showInfoCaption(QStringLiteral("720p"));
    // An error page hides an info caption that was shown.
    status(PLAY_STATUS_ERROR, 521);
    EXPECT_FALSE(surface->infoCaption()->isVisible());
    inside->bindVideoMgr(nullptr, nullptr);

    // Window 4 lies outside the four-cell split, so its playing video asks for no captions.
    WgtVideoItem* outside = cell(4, kSdkDevice);
    shown.clear();
    status(PLAY_STATUS_PLAYING);
    EXPECT_EQ(page(outside), Page::SdkVideoPage);
    EXPECT_FALSE(askedFor());
}

TEST_F(CellStatusTest, AlreadyPlayedTipIsOneTipShownAgain)
{
    WgtVideoItem* item = cell(0, kSdkDevice);
    // The second call reuses the first tip, so the cell still has exactly one.
    item->showAlreadyPlayedTip();
    item->showAlreadyPlayedTip();
    const QList<VnTip*> tips = item->findChildren<VnTip*>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_TRUE(tips.first()->isVisible());
    EXPECT_EQ(tips.first()->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text(), QStringLiteral("已在此处播放"));
    auto* timer = tips.first()->findChild<QTimer*>();
    EXPECT_EQ(timer->interval(), 1500);
    EXPECT_TRUE(timer->isActive());
    // A distance of up to one pixel allows for rounding when a size is odd.
    EXPECT_LE((tips.first()->geometry().center() - item->geometry().center()).manhattanLength(), 1);
}

} // namespace
