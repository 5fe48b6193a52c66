// The media core end to end against the demo cloud: logged in, devices of
// both platforms attached to grid cells play in their native windows.
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/KVDeviceStatusMgr.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>

namespace {

using vntest::waitUntil;

const QString kSdkDevice = QStringLiteral("sdk-demo-0001");
const QString kSharedSdkDevice = QStringLiteral("sdk-demo-0004");
const QString kSwitchedOffDevice = QStringLiteral("sdk-demo-0003");
const QString kZrDevice = QStringLiteral("zr-demo-0001");

class VnCoreLiveTest : public vntest::MediaCloudTest {
protected:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    static VnDataCore& dataCore() { return Base::CSingleton<VnDataCore>::Instance(); }

    static QString demoPhone()
    {
        return media->cloud().fixtureData().value("accounts").toArray().first().toObject().value("phone").toString();
    }
    int requests(const QString& path) const { return media->cloud().requests(path).size(); }
    static int livePlayStatus(int cell)
    {
        const VideoLiveInfoPtr info = GetVideoLiveInfo(cell);
        return info->playStatus.load();
    }
    static std::vector<StruPlayDeviceInfo> rows()
    {
        std::vector<StruPlayDeviceInfo> result;
        Base::CSingleton<VnDataBase>::Instance().QueryAllPlayDeviceInfos(demoPhone(), result);
        return result;
    }

    // Logs in as the demo account and waits for both device lists.
    void login()
    {
        ZRHttpData& data = Base::CSingleton<ZRHttpData>::Instance();
        data.setPhone(demoPhone());
        data.setToken(media->cloud().currentToken(demoPhone()));
        ASSERT_FALSE(data.token().isEmpty());
        dataCore().Initialize();
        dataCore().slotLoginSuccess();
        ASSERT_TRUE(waitUntil(
            [] {
                CameraInfo sdk;
                CameraInfo zr;
                return FindCameraInfo(kSdkDevice, &sdk) && FindCameraInfo(kZrDevice, &zr)
                    && FindCameraInfo(kSwitchedOffDevice, &sdk)
                    && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
            },
            15000));
    }

    // Logged in, with the first two cells of a 2x2 grid shown for both players.
    void startGrid()
    {
        prepare(kSdkDevice, QSize(64, 36));
        if (!core().getVideoManager(0))
            core().Initialize();
        ASSERT_NO_FATAL_FAILURE(login());
        for (int i = 0; i < 2; ++i) {
            cells[i].resize(320, 180);
            cells[i].show();
            core().attachWindow(i, &cells[i]);
            core().attachZrWindow(i, &cells[i]);
        }
        core().SetCurrentSplitScreenMode(2);
    }

    QWidget cells[2];
};

TEST_F(VnCoreLiveTest, DevicesOfBothPlatformsPlayReplaceAndStop)
{
    ASSERT_NO_FATAL_FAILURE(startGrid());

    core().AttachDeviceAsync(kSdkDevice, 0);
    core().AttachDeviceAsync(kZrDevice, 1);
    EXPECT_TRUE(waitUntil([] { return livePlayStatus(0) == PLAY_STATUS_PLAYING; }, 20000)) << livePlayStatus(0);
    EXPECT_TRUE(waitUntil([] { return livePlayStatus(1) == PLAY_STATUS_PLAYING; }, 20000)) << livePlayStatus(1);
    EXPECT_EQ(core().getSelectedWindow(), 2);

    QSignalSpy already(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalDeviceAlreadyPlayInIndex);
    core().AttachDeviceAsync(kSdkDevice, 3);
    ASSERT_EQ(already.count(), 1);
    EXPECT_EQ(already.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(core().getPlayingFlag(3));

    core().AttachDeviceAsync(kSharedSdkDevice, 0);
    EXPECT_EQ(GetVideoLiveDeviceId(0), kSharedSdkDevice);

    // Login asked for the four SDK devices' configurations, the two SDK attaches for theirs.
    EXPECT_TRUE(waitUntil([this] { return requests("/sdk/v1/devcenter/config") >= 6; }, 10000));
    const int configRequests = requests("/sdk/v1/devcenter/config");
    QSignalSpy offStatus(core().getVideoManager(2), &VideoMgrBase::signal_PlayStatusChanged);
    core().AttachDeviceAsync(kSwitchedOffDevice, 2);
    waitUntil([] { return false; }, 300);
    ASSERT_EQ(offStatus.count(), 2); // the stop of the empty cell, then the closed-device page
    EXPECT_EQ(offStatus.last().at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_DEVICE_SWITCHED_OFF);
    EXPECT_EQ(offStatus.last().at(1).toInt(), 535);
    EXPECT_EQ(requests("/sdk/v1/devcenter/config"), configRequests);
    EXPECT_FALSE(
        Base::CSingleton<KVDeviceStatusMgr>::Instance().contains(kSwitchedOffDevice)); // never sent to the player

    std::map<int, QString> stored;
    for (const StruPlayDeviceInfo& row : rows()) {
        stored[row.cell] = vn::ReadFixedText(row.deviceId);
        EXPECT_EQ(row.restoreSplitMode, 2);
    }
    const std::map<int, QString> expected { { 0, kSharedSdkDevice }, { 1, kZrDevice }, { 2, kSwitchedOffDevice } };
    EXPECT_EQ(stored, expected);

    core().StopAll();
    waitUntil([] { return false; }, 300); // late reports of the stopped players must not revive a cell
    for (int i = 0; i < VnCore::kGridCells; ++i)
        EXPECT_FALSE(core().getPlayingFlag(i)) << i;
    EXPECT_FALSE(IsAnyLivePlaying());
    EXPECT_TRUE(rows().empty());
    dataCore().Logout();
}

// Stopping every player waits on the second-platform ones with the event loop
// turning: a camera started meanwhile must not end up playing in a cell the core
// counts as empty (no name on the bar, nothing to record, stop or frame).
TEST_F(VnCoreLiveTest, ACameraStartedWhileEverythingStopsPlaysAndIsCountedAfterTheStop)
{
    ASSERT_NO_FATAL_FAILURE(startGrid());
    core().AttachDeviceAsync(kZrDevice, 1);
    ASSERT_TRUE(waitUntil([] { return livePlayStatus(1) == PLAY_STATUS_PLAYING; }, 20000)) << livePlayStatus(1);

    bool startedDuringTheStop = false;
    QTimer::singleShot(0, [&] {
        startedDuringTheStop = true;
        core().AttachDeviceAsync(kSdkDevice, 0);
    });
    core().StopAll();
    ASSERT_TRUE(startedDuringTheStop) << "the stop turned no event loop";

    EXPECT_TRUE(waitUntil([] { return livePlayStatus(0) == PLAY_STATUS_PLAYING; }, 20000)) << livePlayStatus(0);
    EXPECT_EQ(GetVideoLiveDeviceId(0), kSdkDevice);
    EXPECT_TRUE(core().getPlayingFlag(0));
    EXPECT_FALSE(core().getPlayingFlag(1));
    core().setSelectedWindow(0);
    EXPECT_EQ(core().getSelectedDeviceId(), kSdkDevice);
    core().StopAll();
    dataCore().Logout();
}

} // namespace
