// Device status changes on playing and idle cells, replays that never
// override the user's choice, log-out and the network check.
#include "cloud/ZRHttpData.h"
#include "datacore/DeviceInfoCache.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/KVDeviceStatusMgr.h"
#include "media/PlaybackVedioSDKManager.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/VoIPIntegrateMgr.h"
#include "media/ZRDeviceStatusMgr.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <thread>
#include <vector>

using vntest::MediaCloud;
using vntest::waitUntil;

namespace {

// Checks how VnCore reacts to device status reports on playing and idle cells, how its deferred
// replays behave when a device returns or the user has moved on, and what logout, shutdown and the
// network probe leave behind. Every test acts on the same process-wide singletons. So the fixture
// starts a MediaCloud and initializes the core once per suite, with a shown widget on cell 0. Each
// test then restores the credentials, stops all cells and re-caches four cameras. The idle-cell
// and replay checks rely on kPorch, cached with status 7, settling at state 13 instead of playing.
const QString kLobby = QString::fromLatin1(MediaCloud::kOnlineDevice);
const QString kPorch = QStringLiteral("sdk-switched-off-0101");
const QString kZrA = QStringLiteral("zr-dev-0201");
const QString kZrB = QStringLiteral("zr-dev-0202");

// Returns the one VnCore instance; it outlives each test, so anything a test leaves in it is seen
// by the next unless SetUp or TearDown clears it.
VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

// Stores a camera record under id in the shared camera cache, with its name equal to its id; the
// tests pass factoryType 0 for kLobby and kPorch and 3 for the two kZr devices.
void cacheDevice(const QString& id, int factoryType, int status)
{
    CameraInfo info;
    info.deviceId = id;
    info.name = id;
    info.factoryType = factoryType;
    info.status = status;
    SetCameraInfo(id, info);
}

class VnCoreLogoutTest : public ::testing::Test {
protected:
    // Order matters here. PLAY_STATUS_E is registered before queued signals carry it, the cloud is
    // up before the core is initialized, and installReplayHandlers follows Initialize. The shown
    // 160x120 widget gives cell 0 a surface to draw on, and a failed start aborts the suite with
    // the cloud's error text.
    static void SetUpTestSuite()
    {
        qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
        media = new MediaCloud;
        QString error;
        ASSERT_TRUE(media->start(&error)) << error.toStdString();
        core().Initialize();
        core().installReplayHandlers();
        window = new QWidget;
        window->resize(160, 120);
        window->show();
        core().attachWindow(0, window);
    }
    // Cells are stopped before the window and the cloud are deleted, so no player still draws into
    // the widget or streams from the cloud.
    static void TearDownTestSuite()
    {
        core().StopAll();
        delete window;
        delete media;
    }
    // Phone and SDK token are restored because Logout empties both; StopAll clears whatever the
    // previous test left in the cells before the four cameras are cached again with their
    // statuses.
    void SetUp() override
    {
        Base::CSingleton<ZRHttpData>::Instance().setPhone("13800000000");
        Base::CSingleton<ZRHttpData>::Instance().setSdkToken(QString::fromStdString(media->sdkToken()));
        core().StopAll();
        cacheDevice(kLobby, 0, 1);
        cacheDevice(kPorch, 0, 7);
        cacheDevice(kZrA, 3, 1);
        cacheDevice(kZrB, 3, 1);
    }
    void TearDown() override { core().StopAll(); }

    // The lobby camera plays in cell 0.
    void playLobby()
    {
        // The attach returns before the cell plays; the wait polls up to 15 s for state 3 and, on
        // timeout, prints the state the cell reached.
        core().AttachDeviceAsync(kLobby, 0);
        ASSERT_TRUE(waitUntil([] { return GetLivePlayState(0) == 3; }, 15000)) << GetLivePlayState(0);
    }

    static MediaCloud* media;
    static QWidget* window;
};

MediaCloud* VnCoreLogoutTest::media = nullptr;
QWidget* VnCoreLogoutTest::window = nullptr;

// One row per status report: shownStatus and code are the pair cell 0 must emit first, or
// shownStatus is -1 when the report must leave the playing cell untouched.
struct StatusCase {
    ZR_DEV_STATUS_E status;
    int shownStatus; // -1: the cell is left alone
    int code;
};

} // namespace

TEST_F(VnCoreLogoutTest, DeviceStatusOnPlayingAndIdleCells)
{
    const std::vector<StatusCase> cases = {
        { ZR_DEV_STATUS_OFFLINE, 7, 521 },
        { ZR_DEV_STATUS_DELETED, 11, 533 },
        { ZR_DEV_STATUS_UNSHARED, 12, 534 },
        { ZR_DEV_STATUS_SWITCHED_OFF, 13, 535 },
        { ZR_DEV_STATUS_OTHER, -1, 0 },
        { ZR_DEV_STATUS_ONLINE, -1, 0 },
    };
    VideoManagerPlus* cell = core().getVideoManager(0);
    // Each row starts from a playing cell 0 and ends with StopVideo, so rows do not see each
    // other's statuses or replays.
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(int(c.status));
        playLobby();
        std::vector<std::pair<int, int>> shown;
        // The connection lives only as long as context, which is destroyed at the end of each
        // pass, so the lambda capturing shown by reference is never called after shown is gone.
        QObject context;
        QObject::connect(cell, &VideoMgrBase::signal_PlayStatusChanged, &context,
            [&](PLAY_STATUS_E status, QVariant detail) { shown.emplace_back(int(status), detail.toInt()); });
        // Cleared first, so isReplayPending afterwards reflects only this report.
        core().setReplayPending(false);
        core().onDeviceStatusChanged(kLobby, c.status);
        // Lets queued play-status signals reach the lambda before the checks.
        QCoreApplication::processEvents();
        if (c.shownStatus < 0) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(GetLivePlayState(0), 3);
            EXPECT_FALSE(core().isReplayPending());
        } else {
            // A row such as OFFLINE must emit (7, 521) first and a status 0 last, stop cell 0 and
            // queue kLobby as cell 0's replay; OTHER and ONLINE emit nothing and keep state 3.
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), std::make_pair(c.shownStatus, c.code));
            EXPECT_EQ(shown.back().first, 0); // the player was stopped
            EXPECT_FALSE(IsLivePlaying(0));
            EXPECT_TRUE(core().isReplayPending());
            EXPECT_EQ(core().pendingReplayDevice(0), kLobby);
        }
        // Empties the cell so the next row's playLobby starts from scratch.
        core().StopVideo(0);
    }

    // An idle cell (a switched-off device showing its page) is left as it is for every status.
    core().AttachDeviceAsync(kPorch, 0);
    // Checked at once, without waiting; then every status report, ONLINE included, must leave the
    // cell showing kPorch at state 13 with no replay queued.
    ASSERT_EQ(GetLivePlayState(0), 13);
    for (const StatusCase& c : cases) {
        core().onDeviceStatusChanged(kPorch, c.status);
        EXPECT_EQ(GetLivePlayState(0), 13) << int(c.status);
        EXPECT_EQ(GetVideoLiveDeviceId(0), kPorch);
        EXPECT_TRUE(core().pendingReplayDevice(0).isEmpty());
    }
}

// The offline report stops cell 0, and the replay request then comes from a plain thread. Right
// after join the cell still has no device, so nothing was attached from that thread. Only within
// the following wait does the cell play kLobby again, and its pending replay is then cleared.
TEST_F(VnCoreLogoutTest, DeviceThatComesBackReplaysInItsCellOnTheGuiThread)
{
    playLobby();
    core().onDeviceStatusChanged(kLobby, ZR_DEV_STATUS_OFFLINE);
    ASSERT_FALSE(IsLivePlaying(0));
    // The message service reports the return on its own thread.
    std::thread([] { core().ReplayVedioSD(kLobby, 0); }).join();
    EXPECT_TRUE(GetVideoLiveDeviceId(0).isEmpty()); // nothing ran off the GUI thread
    ASSERT_TRUE(waitUntil([] { return GetLivePlayState(0) == 3; }, 15000));
    EXPECT_EQ(GetVideoLiveDeviceId(0), kLobby);
    EXPECT_TRUE(core().pendingReplayDevice(0).isEmpty());
}

// Both halves have the user act between the offline report and the replay, first by attaching
// kPorch to cell 0 and then by stopping the cell. In both, the late ReplayVedioSD for kLobby must
// change nothing: kPorch stays at state 13, or the cell stays empty with its playing flag off.
TEST_F(VnCoreLogoutTest, ReplayNeverReplacesTheUsersChoice)
{
    playLobby();
    core().onDeviceStatusChanged(kLobby, ZR_DEV_STATUS_OFFLINE);
    core().AttachDeviceAsync(kPorch, 0); // the user puts another device there meanwhile
    core().ReplayVedioSD(kLobby, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(GetVideoLiveDeviceId(0), kPorch);
    EXPECT_EQ(GetLivePlayState(0), 13);

    playLobby();
    core().onDeviceStatusChanged(kLobby, ZR_DEV_STATUS_OFFLINE);
    core().StopVideo(0); // or stops the cell
    core().ReplayVedioSD(kLobby, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(GetVideoLiveDeviceId(0).isEmpty());
    EXPECT_FALSE(core().getPlayingFlag(0));
}

TEST_F(VnCoreLogoutTest, SecondPlatformReplaysAreHeldPerWindowAndCancelledByTheUser)
{
    // Cells 1 and 2 are marked playing with their devices, as a running cell would be, without any
    // stream.
    for (int cell : { 1, 2 }) {
        core().setPlayingFlag(cell, true);
        SetLiveDeviceId(cell, cell == 1 ? kZrA : kZrB);
    }
    // Pending replays are kept one per cell: the second request for cell 1 is ignored while one
    // waits, and cell 2 keeps its own.
    core().ReplayVedioZR(kZrA, 1);
    core().ReplayVedioZR(kZrB, 1); // the first one of a window wins
    core().ReplayVedioZR(kZrB, 2); // another window has its own
    EXPECT_EQ(core().pendingReplayDevice(1), kZrA);
    EXPECT_EQ(core().pendingReplayDevice(2), kZrB);

    // stopReplayTimer alone drops neither entry; only after cell 1 is stopped does the next call
    // drop cell 1's entry, while cell 2's, whose cell was not stopped, stays.
    core().stopReplayTimer(); // both windows still wait
    EXPECT_EQ(core().pendingReplayDevice(1), kZrA);
    core().StopVideo(1);
    core().stopReplayTimer();
    EXPECT_TRUE(core().pendingReplayDevice(1).isEmpty());
    EXPECT_EQ(core().pendingReplayDevice(2), kZrB);
}

TEST_F(VnCoreLogoutTest, LogoutLeavesNothingOfTheUser)
{
    // State is left in each store Logout must empty: a playing cell, a pending replay for cell 3,
    // a talk flag and the cached cameras.
    playLobby();
    core().ReplayVedioZR(kZrA, 3);
    Base::CSingleton<VnDataCore>::Instance().deviceFlags()->setTalk(kLobby, true);
    bool loggedOut = false;
    QObject context;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalLogout, &context,
        [&] { loggedOut = true; });

    core().Logout();
    // Read with no event processing in between, so signalLogout must be emitted during Logout
    // itself.
    EXPECT_TRUE(loggedOut);
    EXPECT_FALSE(IsAnyLivePlaying());
    EXPECT_FALSE(IsLivePlaying(VnCore::kPlaybackWindow));
    EXPECT_FALSE(IsLivePlaying(VnCore::kEventListWindow));
    EXPECT_TRUE(GetAllCameraInfo().empty());
    EXPECT_FALSE(Base::CSingleton<VnDataCore>::Instance().deviceFlags()->isTalk(kLobby));
    EXPECT_FALSE(Base::CSingleton<KVDeviceStatusMgr>::Instance().contains(kLobby));
    EXPECT_TRUE(core().pendingReplayDevice(3).isEmpty());
    EXPECT_FALSE(core().getPlayingFlag(0));
    EXPECT_TRUE(core().getSelectedDeviceId().isEmpty());
    EXPECT_FALSE(Base::CSingleton<VoIPIntegrateMgr>::Instance().isLoggedIn());
    EXPECT_TRUE(Base::CSingleton<ZRHttpData>::Instance().phone().isEmpty());
    EXPECT_TRUE(Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty());
}

TEST_F(VnCoreLogoutTest, ShutDownReleasesOnlyTheTimelineManagerAndMayRunTwice)
{
    playLobby();
    // QPointer turns null when the manager object is destroyed, so the deletion is seen without
    // holding a dangling pointer.
    QPointer<PlaybackVedioSDKManager> timelines = core().playbackSdkManager();
    // Two rounds require a second UnIntialize to log both markers again after the first has
    // already released the manager.
    for (int round = 0; round < 2; ++round) {
        vntest::LogCapture log;
        core().UnIntialize();
        const std::string lines = log.text();
        // The second marker is searched from the first one's position, so "UnIntialize 1" must
        // also come before "UnIntialize 2".
        const size_t first = lines.find("UnIntialize 1");
        ASSERT_NE(first, std::string::npos) << round;
        EXPECT_NE(lines.find("UnIntialize 2", first), std::string::npos) << round;
    }
    EXPECT_TRUE(timelines.isNull());
    // The process ends right after: the cell is left playing.
    EXPECT_EQ(GetLivePlayState(0), 3);
    EXPECT_TRUE(core().getPlayingFlag(0));
    EXPECT_EQ(GetVideoLiveDeviceId(0), kLobby);
}

TEST(VnCoreNetworkCheck, OnlyADefiniteNoMeansDisconnected)
{
    // A probe answer of 1 or -1 reads as connected; only a definite 0 reads as disconnected.
    const std::vector<std::pair<int, bool>> cases = { { 1, true }, { 0, false }, { -1, true } };
    for (const auto& [state, connected] : cases) {
        // state is copied through an init-capture because a structured binding cannot be captured
        // directly in C++17.
        core().setNetworkProbe([state = state] { return state; });
        EXPECT_EQ(core().isNetworkConnected(), connected) << state;
    }
    // An empty function resets the probe so later tests do not see these answers.
    core().setNetworkProbe({});
}
