// Cells bound to grid windows against the demo cloud: the players paint real
// video into their surfaces, a switched-off camera gets its page, and failed
// cameras come back after an outage.
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoLiveInfo.h"
#include "media/PlaybackVedioSDKManager.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"
#include "media/ZRVideoManagerPlusWork.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "videocell/WgtVideoError.h"
#include "videocell/WgtVideoItem.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

using vntest::waitUntil;

const QString kSdkDevice = QStringLiteral("sdk-demo-0001");
const QString kZrDevice = QStringLiteral("zr-demo-0001");
const QString kSwitchedOffDevice = QStringLiteral("sdk-demo-0003");

class VideoItemCloudTest : public vntest::MediaCloudTest {
protected:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }

    void login()
    {
        const QString phone
            = media->cloud().fixtureData().value("accounts").toArray().first().toObject().value("phone").toString();
        ZRHttpData& data = Base::CSingleton<ZRHttpData>::Instance();
        data.setPhone(phone);
        data.setToken(media->cloud().currentToken(phone));
        ASSERT_FALSE(data.token().isEmpty());
        VnDataCore& dataCore = Base::CSingleton<VnDataCore>::Instance();
        dataCore.Initialize();
        dataCore.slotLoginSuccess();
        ASSERT_TRUE(waitUntil(
            [] {
                CameraInfo info;
                return FindCameraInfo(kSdkDevice, &info) && FindCameraInfo(kZrDevice, &info)
                    && FindCameraInfo(kSwitchedOffDevice, &info)
                    && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
            },
            15000));
    }

    static int pageOf(const WgtVideoItem& item)
    {
        return item.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex();
    }
    int page() const { return pageOf(cell); }

    // Shows the cell and binds it to the grid window's players, as the live grid does.
    static void bind(WgtVideoItem& item, int window)
    {
        item.setIndex(window);
        item.resize(480, 270);
        item.show();
        core().attachWindow(window, item.videoWinId());
        core().attachZrWindow(window, item.zrVideoWinId());
        item.bindVideoMgr(core().getVideoManager(window), core().getZrVideoManager(window));
    }

    void setOutage(bool down)
    {
        const QJsonObject body { { "down", down } };
        ASSERT_EQ(media->cloud().send("POST", "/control/outage", QJsonDocument(body).toJson()).httpStatus, 200);
    }

    // Plays the device in window 0 and waits until the cell shows the page and
    // its pixels change from one painted frame to a later one.
    void expectVideo(const QString& deviceId, int videoPage)
    {
        core().AttachDeviceAsync(deviceId, 0);
        ASSERT_TRUE(waitUntil([&] { return page() == videoPage; }, 20000)) << page();
        EXPECT_TRUE(cell.isWaitingHidden());
        QImage first;
        ASSERT_TRUE(waitUntil(
            [&] {
                first = cell.grab().toImage();
                return !isOneColour(first);
            },
            10000))
            << "no frame was painted";
        EXPECT_TRUE(waitUntil([&] { return cell.grab().toImage() != first; }, 5000)) << "the picture stands still";
    }

    static bool isOneColour(const QImage& picture)
    {
        const QRgb corner = picture.pixel(picture.width() / 2, picture.height() / 2);
        for (int y = 0; y < picture.height(); y += 7) {
            for (int x = 0; x < picture.width(); x += 7) {
                if (picture.pixel(x, y) != corner)
                    return false;
            }
        }
        return true;
    }

    WgtVideoItem cell { nullptr, -1 };
};

TEST_F(VideoItemCloudTest, CellShowsVideoOfBothPlatformsAndASwitchedOffCameraPage)
{
    prepare(kSdkDevice, QSize(64, 36));
    if (!core().getVideoManager(0))
        core().Initialize();
    login();
    bind(cell, 0);
    core().SetCurrentSplitScreenMode(2);

    expectVideo(kSdkDevice, WgtVideoItem::SdkVideoPage);
    expectVideo(kZrDevice, WgtVideoItem::ZrVideoPage);

    core().AttachDeviceAsync(kSwitchedOffDevice, 0);
    ASSERT_TRUE(waitUntil([&] { return page() == WgtVideoItem::ErrorPage; }, 10000)) << page();
    EXPECT_EQ(cell.findChild<WgtVideoError*>()->findChild<QLabel*>(QStringLiteral("lab_Error"))->text(),
        QStringLiteral("设备已关闭"));

    core().StopAll();
    EXPECT_TRUE(waitUntil([&] { return page() == WgtVideoItem::IdlePage; }, 5000)) << page();
    Base::CSingleton<VnDataCore>::Instance().Logout();
}

// Cells whose stream failed while the cloud was away play again by themselves
// once it answers; a double click on a failed camera starts it again in its cell.
TEST_F(VideoItemCloudTest, FailedCellsOfBothPlatformsPlayAgainWhenTheCloudIsBack)
{
    prepare(kSdkDevice, QSize(64, 36));
    if (!core().getVideoManager(0))
        core().Initialize();
    login();
    WgtVideoItem zrCell { nullptr, -1 };
    bind(cell, 0);
    bind(zrCell, 1);
    core().SetCurrentSplitScreenMode(2);
    core().setRetryPauses(200, 2000);
    // The second platform's own restarts wait less, so that its failure shows sooner.
    ZRVideoManagerPlusWork::Timing quick;
    quick.addressRetryMs = 300;
    quick.startRetryPauseMs = 100;
    quick.statusRetryPauseMs = 100;
    core().getZrVideoManager(1)->getWorker()->setTiming(quick);
    const auto bothPlay = [&] {
        return page() == WgtVideoItem::SdkVideoPage && pageOf(zrCell) == WgtVideoItem::ZrVideoPage;
    };
    core().AttachDeviceAsync(kSdkDevice, 0);
    core().AttachDeviceAsync(kZrDevice, 1);
    ASSERT_TRUE(waitUntil(bothPlay, 20000)) << page() << " " << pageOf(zrCell);

    setOutage(true);
    ASSERT_TRUE(waitUntil(
        [&] { return page() == WgtVideoItem::ErrorPage && pageOf(zrCell) == WgtVideoItem::ErrorPage; }, 30000))
        << page() << " " << pageOf(zrCell);
    // Retries meet the cloud still away and start nothing (the second platform's player
    // restarts on its own as well, so the SDK cell tells).
    QSignalSpy sdkStatuses(core().getVideoManager(0), &VideoMgrBase::signal_PlayStatusChanged);
    waitUntil([] { return false; }, 3000);
    EXPECT_EQ(sdkStatuses.count(), 0) << "a retry started while the cloud was away";
    setOutage(false);
    EXPECT_TRUE(waitUntil(bothPlay, 60000)) << page() << " " << pageOf(zrCell);

    // With retries far off, only the double click brings the camera back, in its own cell.
    core().setRetryPauses(600000, 600000);
    setOutage(true);
    ASSERT_TRUE(waitUntil([&] { return page() == WgtVideoItem::ErrorPage; }, 30000)) << page();
    setOutage(false);
    QSignalSpy alreadyPlaying(
        &Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalDeviceAlreadyPlayInIndex);
    core().setSelectedWindow(1);
    core().AttachDeviceAsync(kSdkDevice, -1);
    EXPECT_TRUE(waitUntil([&] { return page() == WgtVideoItem::SdkVideoPage; }, 20000)) << page();
    EXPECT_EQ(alreadyPlaying.count(), 0);
    EXPECT_EQ(GetVideoLiveDeviceId(1), kZrDevice);

    core().StopAll();
    Base::CSingleton<VnDataCore>::Instance().Logout();
}

// The playback cell after a seek into a gap ("no recording") and then into a recording: it
// leaves its waiting page as soon as the player plays, on either platform.
TEST_F(VideoItemCloudTest, ASeekFromAGapIntoARecordingPlaysOnBothPlatforms)
{
    prepare(kSdkDevice, QSize(64, 36));
    if (!core().getVideoManager(0))
        core().Initialize();
    login();
    cell.setIndex(VnCore::kPlaybackWindow);
    cell.resize(480, 270);
    cell.show();
    core().attachPlaybackWindow(cell.videoWinId());
    core().attachPlaybackZrWindow(cell.zrVideoWinId());
    cell.bindVideoMgr(core().getPlaybackVideoManager(), core().getPlaybackZrVideoManager());

    // The demo's second-platform day: 24-minute sections every 30 minutes from this moment, so
    // 23:37:20-23:43:20 at UTC+8 on 15 Nov 2023 is a gap. Its SDK cameras record the first five
    // minutes of every hour.
    constexpr qint64 zrRecords = 1700000000000;
    constexpr qint64 slot = 1800000;
    constexpr qint64 minute = 60000;
    constexpr qint64 sdkHour = 1700002800000;
    const struct {
        const char* what;
        QString device;
        qint64 now;
        qint64 gap;
        qint64 recorded;
        int videoPage;
    } cases[] = {
        { "second platform", kZrDevice, zrRecords + 35 * slot + 10 * minute, zrRecords + 34 * slot + 25 * minute,
            zrRecords + 34 * slot + 12 * minute - 1000, WgtVideoItem::ZrVideoPage },
        { "SDK", kSdkDevice, sdkHour + 2 * minute, sdkHour - 30 * minute, sdkHour - 58 * minute,
            WgtVideoItem::SdkVideoPage },
    };
    const QLabel* errorText = cell.findChild<WgtVideoError*>()->findChild<QLabel*>(QStringLiteral("lab_Error"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core().setPlaybackClock([now = c.now] { return now; });
        core().playbackSdkManager()->setClock([now = c.now] { return now; });
        core().setPlaybackDevice(c.device, QStringLiteral("Cam"), 1);
        ASSERT_TRUE(waitUntil([&] { return page() == c.videoPage; }, 20000)) << page();

        core().seekPlaybackVideoTime(c.gap, false);
        ASSERT_TRUE(waitUntil([&] { return page() == WgtVideoItem::ErrorPage; }, 10000)) << page();
        EXPECT_EQ(errorText->text(), QStringLiteral("该时间段内没有录像"));

        core().seekPlaybackVideoTime(c.recorded, false);
        EXPECT_TRUE(waitUntil([&] { return page() == c.videoPage; }, 10000)) << page();
        EXPECT_TRUE(cell.isWaitingHidden());

        core().StopPlayback();
        ASSERT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
    }
    core().setPlaybackClock(nullptr);
    core().playbackSdkManager()->setClock(nullptr);
    Base::CSingleton<VnDataCore>::Instance().Logout();
}

} // namespace
