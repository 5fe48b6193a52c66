// Devices that go away and come back while they play, end to end: the demo
// cloud pushes their status through the message stream of a logged-in user.
#include "devicerecords/CameraInfoCache.h"
#include "DemoLogin.h"
#include "datacore/DeviceInfoCache.h"
#include "media/KVDeviceStatusMgr.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "datacore/VnDataCore.h"
#include "media/VoIPIntegrateMgr.h"
#include "provider/voip/VoipAudioInput.h"
#include "cloud/ZRHttpData.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

using vntest::waitUntil;

// kLobby and kNeighbour are devices of the first demo account. SetUp waits until both are in the
// camera cache, so every test can push statuses for them and attach either one.
const QString kLobby = QStringLiteral("sdk-demo-0001");
const QString kNeighbour = QStringLiteral("sdk-demo-0004");
// These are the second account's devices. After the second user logs in, they must be the only
// entries in the camera cache.
const QString kSecondSdk = QStringLiteral("sdk-second-0001");
const QString kSecondZr = QStringLiteral("zr-second-0001");
// Requests the demo cloud records under this path are counted before and after a callout. Exactly
// one new entry must appear, and its body names the calling account.
const QString kCallPath = QStringLiteral("/sdk/v1/voip/call");
// Message-service status words.
constexpr int kPushOnline = 0;
// These are the "code" values push() sends. Offline makes a playing cell report an error and
// remember the device for a replay; online brings the replay, but only if the cell still waits for
// that device.
constexpr int kPushOffline = 1;

// A microphone that opens without audio hardware.
struct SilentMicrophone : VoipAudioInput {
    // Returns success without opening any device, so the voice engine can log in and place a call
    // on a machine with no audio hardware.
    bool start(std::string*) override { return true; }
    void stop() override { }
};

// Each test starts logged in as account 0, with cell 0 bound to the fixture's window and both demo
// devices cached. TearDown undoes this, so the next SetUp's waits can only pass on fresh data.
class VnCoreReconnectTest : public vntest::MediaCloudTest {
protected:
    static void SetUpTestSuite()
    {
        // QSignalSpy can only store signal arguments of a registered type, and the tests read them
        // back with value<PLAY_STATUS_E>().
        qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
        MediaCloudTest::SetUpTestSuite();
        // The core is a process-wide singleton and must be initialized only once. A non-null first
        // video manager shows another suite already did it.
        if (!core().getVideoManager(0))
            core().Initialize();
    }
    void SetUp() override
    {
        prepare(kLobby, QSize(64, 36));
        // Cell 0 needs a window before anything can play in it.
        core().attachWindow(0, &window);
        login(phoneOf(0));
        // cachedStatus returns -1 for a device missing from the cache. So >= 0 for both devices
        // means account 0's device list has arrived, whatever their status is.
        ASSERT_TRUE(waitUntil([] { return cachedStatus(kLobby) >= 0 && cachedStatus(kNeighbour) >= 0; }, 15000));
    }
    void TearDown() override
    {
        // Stopping comes before logout, and the cache is cleared last. Otherwise the next SetUp
        // could see the old user's devices and pass its wait before its own login's list arrives.
        core().StopAll();
        core().Logout();
        ClearCameraInfo();
    }

    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    static VnDataCore& dataCore() { return Base::CSingleton<VnDataCore>::Instance(); }
    static QString phoneOf(int account)
    {
        // QJsonArray::at on an index past the end yields an undefined value, so a missing account
        // gives an empty phone rather than a crash.
        return media->cloud().fixtureData().value("accounts").toArray().at(account).toObject().value("phone").toString();
    }
    static int cachedStatus(const QString& id)
    {
        CameraInfo info;
        return FindCameraInfo(id, &info) ? info.status : -1;
    }

    // Logs in and waits for the device lists and the open message stream.
    static void login(const QString& phone)
    {
        // Login counts as done only with a non-empty camera cache, a connected message stream and
        // an sdk token. A push sent before the stream is open would have no listener.
        ASSERT_TRUE(logInToDemo(media->cloud(), phone, [] {
            return !GetAllCameraInfo().empty() && dataCore().IsConnected()
                && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
        }));
    }
    static void push(const QString& deviceId, int code)
    {
        const QJsonObject message { { "type", "status" }, { "deviceId", deviceId }, { "code", code } };
        const QJsonObject reply
            = media->cloud().send("POST", "/control/sdkpush", QJsonDocument(message).toJson()).json();
        // The -1 default catches a reply without the field. A 0 would mean the cloud found no open
        // stream to deliver to.
        ASSERT_EQ(reply.value("delivered").toInt(-1), 1);
    }
    // Reads the atomic status the cell's player writes into the live-info registry under its cell
    // index.
    static int playStatus(int cell) { return GetVideoLiveInfo(cell)->playStatus.load(); }
    void playLobbyInCellZero()
    {
        core().AttachDeviceAsync(kLobby, 0);
        // Attach only starts the work, so success is known only when the registry shows PLAYING.
        // The last status is printed on timeout.
        ASSERT_TRUE(waitUntil([] { return playStatus(0) == PLAY_STATUS_PLAYING; }, 20000)) << playStatus(0);
    }
};

TEST_F(VnCoreReconnectTest, PlayingDeviceThatGoesOfflineShowsItAndReplaysInItsCellWhenBack)
{
    playLobbyInCellZero();
    // The spy is created after playback started, so its first entry is the reaction to the offline
    // push, not a loading or playing status.
    QSignalSpy shown(core().getVideoManager(0), &VideoMgrBase::signal_PlayStatusChanged);
    push(kLobby, kPushOffline);
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 10000));
    EXPECT_EQ(shown.first().at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_ERROR);
    // The error carries 521 as its second argument. The test pins that exact value.
    EXPECT_EQ(shown.first().at(1).toInt(), 521);
    // The error status arrives before the cell stops, so its stop is awaited separately.
    ASSERT_TRUE(waitUntil([] { return !IsLivePlaying(0); }, 5000));
    // The cell remembers which device to bring back. The online push below relies on this to
    // replay kLobby in cell 0.
    EXPECT_EQ(core().pendingReplayDevice(0), kLobby);

    push(kLobby, kPushOnline);
    ASSERT_TRUE(waitUntil([] { return playStatus(0) == PLAY_STATUS_PLAYING; }, 20000)) << playStatus(0);
    EXPECT_EQ(GetVideoLiveDeviceId(0), kLobby);
    // A finished replay must clear the pending entry, so a later online push cannot replay it
    // again.
    EXPECT_TRUE(core().pendingReplayDevice(0).isEmpty());
}

TEST_F(VnCoreReconnectTest, DeviceThatComesBackNeverReplacesTheUsersNewChoice)
{
    playLobbyInCellZero();
    push(kLobby, kPushOffline);
    ASSERT_TRUE(waitUntil([] { return core().pendingReplayDevice(0) == kLobby; }, 10000));
    ASSERT_TRUE(waitUntil([] { return !IsLivePlaying(0); }, 5000));

    // The user fills the waiting cell with another device. This must cancel the pending replay of
    // kLobby.
    core().AttachDeviceAsync(kNeighbour, 0);
    ASSERT_TRUE(waitUntil([] { return playStatus(0) == PLAY_STATUS_PLAYING; }, 20000)) << playStatus(0);
    push(kLobby, kPushOnline);
    // The return is reported; give a replay every chance to (wrongly) happen.
    ASSERT_TRUE(waitUntil([] { return cachedStatus(kLobby) == 1; }, 10000));
    // A predicate that never holds turns the wait into a fixed 500 ms pause that still runs the
    // event loop, giving any queued replay time to land.
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(GetVideoLiveDeviceId(0), kNeighbour);
    EXPECT_EQ(playStatus(0), PLAY_STATUS_PLAYING);
    int window = -1;
    // Checks that kLobby plays in no cell at all, not just not in cell 0. The cell found, if any,
    // is printed.
    EXPECT_FALSE(FindVideoLiveWindow(kLobby, &window)) << window;
}

} // namespace

TEST_F(VnCoreReconnectTest, SecondUserAfterLogoutSeesAndUsesNothingOfTheFirst)
{
    VoIPIntegrateMgr& voice = Base::CSingleton<VoIPIntegrateMgr>::Instance();
    voice.setLoginSettleMs(0);
    // The voice engine opens its microphone through this factory. It is reset to nullptr at the
    // end so other tests do not inherit the silent input.
    SetVoipAudioInputFactory([] { return std::make_unique<SilentMicrophone>(); });
    playLobbyInCellZero();
    // Waiting for the PTZ flag guarantees the first user left a device flag behind, which logout
    // must remove.
    ASSERT_TRUE(waitUntil([] { return dataCore().deviceFlags()->isPtz(kLobby); }, 10000));
    ASSERT_EQ(VoIPAccountLogin(), 0);

    core().Logout();
    EXPECT_FALSE(IsAnyLivePlaying());
    EXPECT_FALSE(voice.isLoggedIn());
    // With voice logged out, a callout is refused with -1 instead of reaching the cloud.
    EXPECT_EQ(voice.callout("8610000000101_ims_Talk"), -1);

    login(phoneOf(1));
    ASSERT_TRUE(waitUntil([] { return cachedStatus(kSecondSdk) >= 0 && cachedStatus(kSecondZr) >= 0; }, 15000));
    waitUntil([] { return false; }, 300); // late answers of the first user's requests would land now
    // Every cached camera must belong to the second account; any of the first user's devices would
    // be printed.
    for (const CameraInfo& info : GetAllCameraInfo())
        EXPECT_TRUE(info.deviceId == kSecondSdk || info.deviceId == kSecondZr) << info.deviceId.toStdString();
    EXPECT_FALSE(IsAnyLivePlaying());
    // Every grid cell's playing flag is checked, not only cell 0 where the lobby played.
    for (int i = 0; i < VnCore::kGridCells; ++i)
        EXPECT_FALSE(core().getPlayingFlag(i)) << i;
    EXPECT_FALSE(dataCore().deviceFlags()->isPtz(kLobby));
    EXPECT_FALSE(Base::CSingleton<KVDeviceStatusMgr>::Instance().contains(kLobby));

    // The voice engine registers anew and calls as the second user.
    EXPECT_EQ(VoIPAccountLogin(), 0);
    // Only requests made from here on count. The hang-up comes before the recount, so the new
    // total covers exactly this callout.
    const int callsBefore = media->cloud().requests(kCallPath).size();
    EXPECT_EQ(voice.callout("8610000000101_ims_Talk"), 0);
    voice.callHangup();
    const QJsonArray calls = media->cloud().requests(kCallPath);
    ASSERT_EQ(calls.size(), callsBefore + 1);
    const QJsonObject call
        = QJsonDocument::fromJson(calls.last().toObject().value("body").toString().toUtf8()).object();
    EXPECT_EQ(call.value("account").toString(), phoneOf(1));
    voice.logout();
    SetVoipAudioInputFactory(nullptr);
}
