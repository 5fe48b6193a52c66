/*
 * These tests drive ZRVideoManagerPlus, the per-window front over a worker running on its own
 * thread, against the simulated cloud. SetUp resets the shared singletons: cloud control, login,
 * DCS urls, the camera cache, live infos and the device status registry. It then caches two
 * devices, points recordings at a temporary folder and builds a player for window 5 with short
 * worker timings. PlayerSignalLog records the status, record and talk signals that the tests poll.
 * The number of requests to each cloud path shows how many address fetches and heartbeats ran.
 */
#include "media/ZRVideoManagerPlus.h"
#include "PlayerSignalLog.h"
#include "RecordingZRPlayer.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/CMMNotificationClient.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/VoIPIntegrateMgr.h"
#include "media/ZRDeviceStatusMgr.h"
#include "media/ZRVideoManagerPlusWork.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/voip/VoipAudioInput.h"
#include "provider/voip/VoipEngine.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QSemaphore>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using vntest::waitUntil;

namespace {

// Index of the window under test; the global per-window lookups such as GetVideoLiveDeviceId and
// GetLiveRecordState use it too.
constexpr int kWindow = 5;
const QString kDevice = QStringLiteral("zr-demo-0001");
const QString kOtherDevice = QStringLiteral("zr-demo-0002");
// Address fetch and heartbeat paths, whose request counts the tests compare.
const QString kLivePath = QStringLiteral("/api/dcs/device/getLiveAddress");
const QString kKeepPath = QStringLiteral("/api/dcs/device/keepLiveAddress");

class ZRVideoManagerPlusTest : public vntest::MediaCloudTest {
protected:
    void SetUp() override
    {
        prepare(kDevice, QSize(320, 180));
        ASSERT_TRUE(media->cloud().resetControl());
        ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
        login.setPhone(QStringLiteral("13800000000"));
        // The login singleton takes the cloud's current token for the phone; an empty token fails
        // SetUp.
        login.setToken(media->cloud().currentToken(login.phone()));
        ASSERT_FALSE(login.token().isEmpty());
        Base::CSingleton<ZRNetManager>::Instance().clearDcsUrls();
        ClearCameraInfo();
        ClearVideoLiveInfos();
        registry().clear();
        // Both devices are cached with status 1. A test that needs an offline device re-caches it
        // with 0.
        cacheDevice(kDevice, 1);
        cacheDevice(kOtherDevice, 1);
        ASSERT_TRUE(folders.isValid());
        // Recordings go under the temporary folder, so tests can count exactly the files one run
        // produced.
        Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(folders.filePath("record").toStdString());
        makePlayer(kWindow);
    }
    void TearDown() override
    {
        // Stops while the log still exists, then destroys log and player and empties the registry
        // and cache shared with the next test.
        player->stop();
        log.reset();
        player.reset();
        registry().clear();
        ClearCameraInfo();
    }
    void makePlayer(int index)
    {
        log.reset();
        player.reset();
        player = std::make_unique<ZRVideoManagerPlus>(nullptr, index);
        ZRVideoManagerPlusWork::Timing timing;
        // Heartbeat and address retry run every 300 ms and retry pauses last 20 ms, so retry and
        // heartbeat paths finish inside the tests' timeouts.
        timing.heartbeatMs = 300;
        timing.addressRetryMs = 300;
        timing.startRetryPauseMs = 20;
        timing.statusRetryPauseMs = 20;
        player->getWorker()->setTiming(timing);
        log = std::make_unique<PlayerSignalLog>(player.get());
        player->attachWindow(&window);
        // Ensures the attach queued to the worker has run before the test body starts.
        flushWorker();
    }
    // Returns once the worker thread has run what was queued to it.
    void flushWorker()
    {
        // The empty lambda is queued behind all earlier work, and the blocking connection returns
        // only after it runs. Calling this from the worker thread itself would deadlock.
        QMetaObject::invokeMethod(
            player->getWorker(), [] {}, Qt::BlockingQueuedConnection);
    }
    // Caches a camera record whose jwtoken comes from the fixture device with the same macId. If
    // no device matches, jwtoken stays empty.
    static void cacheDevice(const QString& id, int status)
    {
        CameraInfo info;
        info.deviceId = id;
        info.factoryType = 3;
        info.status = status;
        info.name = id == kDevice ? QStringLiteral("Front door") : QStringLiteral("Stock room");
        info.baseUrl = media->cloud().root() + QStringLiteral("api");
        for (const QJsonValue& device : media->cloud().fixtureData().value("devices").toArray()) {
            if (device.toObject().value("macId").toString() == id)
                info.jwtoken = device.toObject().value("jwtoken").toString();
        }
        SetCameraInfo(id, info);
    }
    static ZRDeviceStatusMgr& registry() { return Base::CSingleton<ZRDeviceStatusMgr>::Instance(); }
    static int requests(const QString& path) { return media->cloud().requests(path).size(); }
    static void pause(int ms)
    {
        // The predicate is never true, so this always waits the full ms.
        waitUntil([] { return false; }, ms);
    }

    QTemporaryDir folders;
    std::unique_ptr<ZRVideoManagerPlus> player;
    std::unique_ptr<PlayerSignalLog> log;
};

TEST_F(ZRVideoManagerPlusTest, LiveStartPlaysAndStopEndsPromptly)
{
    vntest::LogCapture capture;
    // Before the first start there is no player, so -1 is reported.
    EXPECT_EQ(player->getPlayerStatus(), -1); // no player before the first start
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    EXPECT_EQ(log->statuses.front().status, PLAY_STATUS_LOADING);
    EXPECT_FALSE(log->has(PLAY_STATUS_ERROR));
    EXPECT_EQ(player->getPlayerStatus(), ZR_PLAYER_STATUS_PLAYING);
    EXPECT_EQ(GetVideoLiveDeviceId(kWindow), kDevice);
    ASSERT_TRUE(registry().contains(kDevice));
    // While the device plays, its registry entry has status 0 and one address was fetched.
    EXPECT_EQ(registry().entry(kDevice).status, 0);
    EXPECT_EQ(requests(kLivePath), 1);

    QElapsedTimer elapsed;
    elapsed.start();
    player->stop();
    EXPECT_LT(elapsed.elapsed(), 1000); // 21 polls of 10 ms at the most
    EXPECT_NE(player->getPlayerStatus(), ZR_PLAYER_STATUS_PLAYING);
    // The final status arrives asynchronously after stop returns.
    ASSERT_TRUE(waitUntil([&] { return log->statuses.back().status == PLAY_STATUS_STOPPED; }, 2000));

    const std::string lines = capture.text();
    // The capture must name the SetUserInfoAndDevInfo call yet contain neither the login token nor
    // a signed stream address.
    EXPECT_NE(lines.find("SetUserInfoAndDevInfo"), std::string::npos);
    EXPECT_EQ(lines.find(Base::CSingleton<ZRHttpData>::Instance().token().toStdString()), std::string::npos);
    EXPECT_EQ(lines.find("AuthorizationToken="), std::string::npos); // no signed stream address
}

// The worker is busy while a window is attached and played at once: the play still finds the window.
TEST_F(ZRVideoManagerPlusTest, APlayRightAfterTheAttachBindsTheWindow)
{
    // Built without makePlayer, so no flush has run and the attach below may still be queued.
    log.reset();
    player = std::make_unique<ZRVideoManagerPlus>(nullptr, kWindow);
    log = std::make_unique<PlayerSignalLog>(player.get());
    QSemaphore busy;
    // Blocks the worker on the semaphore, so the attach and the play queue behind it in that order
    // until release.
    QMetaObject::invokeMethod(
        player->getWorker(), [&busy] { busy.acquire(); }, Qt::QueuedConnection);
    player->attachWindow(&window);
    player->play(kDevice);
    busy.release();
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    EXPECT_EQ(log->statuses.front().status, PLAY_STATUS_LOADING);
}

TEST_F(ZRVideoManagerPlusTest, StopOfAPlayerThatNeverPlayedIsBounded)
{
    // Code 3010 makes the cloud refuse the address, so no stream ever plays.
    ASSERT_TRUE(media->cloud().queueCode(kLivePath, 3010));
    player->play(kDevice); // creates the player, which then never plays
    QElapsedTimer elapsed;
    elapsed.start();
    player->stop();
    EXPECT_GE(elapsed.elapsed(), 200); // keeps calling Stop while nothing plays ...
    EXPECT_LT(elapsed.elapsed(), 1500); // ... but only 21 times
}

TEST_F(ZRVideoManagerPlusTest, AddressRefusalsGiveTheirCodesAndEndTheStart)
{
    // Each cloud refusal code mapped to the detail it must report; 5100002 and 3006 both give
    // DEVICE_OFFLINE.
    const std::map<int, int> cases { { 5100002, PLAY_APP_CODE_DEVICE_OFFLINE }, { 3006, PLAY_APP_CODE_DEVICE_OFFLINE },
        { 3010, PLAY_APP_CODE_DEVICE_CLOSED } };
    for (const auto& [code, detail] : cases) {
        SCOPED_TRACE(code);
        // Cleared so the previous case's error cannot satisfy this case's wait.
        log->statuses.clear();
        ASSERT_TRUE(media->cloud().queueCode(kLivePath, code));
        player->play(kDevice);
        ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_ERROR, detail); }, 3000));
        // A refusal empties the worker's device id.
        EXPECT_TRUE(player->getWorker()->deviceId().isEmpty());
        // A heartbeat may have run while the address was on its way (and still be on its way to the
        // cloud on a loaded machine); none runs after the refusal.
        pause(700);
        // The count is taken after the first pause, so a heartbeat already in flight is included
        // before comparing.
        const int keeps = requests(kKeepPath);
        pause(700); // two heartbeats: an emptied device is not kept alive
        EXPECT_EQ(requests(kKeepPath), keeps);
        EXPECT_FALSE(log->has(PLAY_STATUS_PLAYING));
        player->stop();
    }
}

TEST_F(ZRVideoManagerPlusTest, OfflineDeviceNeverReachesThePlayerAndWaitsForReplay)
{
    // Status 0 makes the start fail with DEVICE_OFFLINE before any address fetch. No player is
    // created and the registry entry is marked 1.
    cacheDevice(kDevice, 0);
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return !log->statuses.empty(); }, 2000));
    EXPECT_EQ(log->statuses.front().status, PLAY_STATUS_ERROR);
    EXPECT_EQ(log->statuses.front().detail, QVariant(int(PLAY_APP_CODE_DEVICE_OFFLINE)));
    EXPECT_EQ(player->getPlayerStatus(), -1);
    EXPECT_EQ(requests(kLivePath), 0);
    ASSERT_TRUE(registry().contains(kDevice));
    EXPECT_EQ(registry().entry(kDevice).status, 1);
}

TEST_F(ZRVideoManagerPlusTest, FailedAddressWaitsThenFailsUnlessTheWindowMovedOn)
{
    // Code 1234 is not among the mapped refusals. The worker reports WAITING, retries after the
    // address retry time, then fails with PREVIEW_FAILED.
    ASSERT_TRUE(media->cloud().queueCode(kLivePath, 1234));
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_ERROR); }, 3000));
    EXPECT_LT(log->indexOf(PLAY_STATUS_WAITING), log->indexOf(PLAY_STATUS_ERROR));
    EXPECT_TRUE(log->has(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED)));
    player->stop();

    // Stopped before the retry report is due: it never comes.
    log->statuses.clear();
    ASSERT_TRUE(media->cloud().queueCode(kLivePath, 1234));
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_WAITING); }, 3000));
    player->stop();
    // 800 ms is well past the 300 ms address retry, so a pending report would have arrived.
    pause(800);
    EXPECT_FALSE(log->has(PLAY_STATUS_ERROR));

    // Another device put into the window meanwhile: it plays undisturbed.
    log->statuses.clear();
    ASSERT_TRUE(media->cloud().queueCode(kLivePath, 1234));
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_WAITING); }, 3000));
    ASSERT_TRUE(media->setStreamMode(kOtherDevice, "normal"));
    // Replaces the waiting device in the same window; the first device's pending failure must not
    // touch it.
    player->play(kOtherDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    pause(800);
    EXPECT_FALSE(log->has(PLAY_STATUS_ERROR));
    EXPECT_EQ(player->getWorker()->deviceId(), kOtherDevice);
}

TEST_F(ZRVideoManagerPlusTest, StreamThatCannotStartIsRetriedThreeTimesThenFails)
{
    // An address the player cannot open: each start fails at once.
    QJsonObject reply { { "path", kLivePath }, { "code", 0 },
        { "data", QJsonObject { { "flv", "ftp://127.0.0.1/live.flv" } } }, { "times", 4 } };
    // The same bad reply is served four times: the first start plus three retries, each of which
    // fetches a new address.
    ASSERT_TRUE(media->cloud().queueReply(reply));
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_ERROR); }, 5000));
    EXPECT_EQ(log->count(PLAY_STATUS_RETRYING), 3);
    EXPECT_TRUE(log->has(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED)));
    EXPECT_EQ(requests(kLivePath), 4);
    player->stop();

    // The budget was refilled: the next failure retries again; a refusing stream reports status 3 each time.
    log->statuses.clear();
    ASSERT_TRUE(media->setStreamMode(kDevice, "refuse"));
    player->play(kDevice);
    // The longer timeout allows for three retries against a stream that refuses each open.
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_ERROR); }, 15000));
    EXPECT_EQ(log->count(PLAY_STATUS_RETRYING), 3);
    EXPECT_TRUE(log->has(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED)));
}

TEST_F(ZRVideoManagerPlusTest, ExpiredAddressAtTheHeartbeatFetchesANewOneAndPlaysOn)
{
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    ASSERT_TRUE(waitUntil([&] { return requests(kKeepPath) >= 1; }, 3000)); // the heartbeat runs
    // Code 3007 at a heartbeat makes the worker fetch a second address and reach PLAYING again,
    // with no error.
    ASSERT_TRUE(media->cloud().queueCode(kKeepPath, 3007));
    ASSERT_TRUE(waitUntil([&] { return requests(kLivePath) == 2; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return log->count(PLAY_STATUS_PLAYING) == 2; }, 8000));
    EXPECT_FALSE(log->has(PLAY_STATUS_ERROR));

    // Code 5100002 at a heartbeat ends the stream with DEVICE_OFFLINE.
    ASSERT_TRUE(media->cloud().queueCode(kKeepPath, 5100002));
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE)); }, 3000));
    player->stop();
    const int keeps = requests(kKeepPath);
    pause(700);
    EXPECT_EQ(requests(kKeepPath), keeps); // the stop ended the heartbeat
}

TEST_F(ZRVideoManagerPlusTest, EndOfSegmentInTheEventListWindowEndsThePlayback)
{
    // For window index -2, a SEGMENT_END callback reports FINISHED with NO_RECORDING.
    // notifyPlayFinished then adds a second status with PLAY_FINISH.
    makePlayer(-2);
    player->PlayerCallback(ZR_PLAYER_STATUS_SEGMENT_END);
    ASSERT_TRUE(waitUntil([&] { return !log->statuses.empty(); }, 2000));
    EXPECT_EQ(log->statuses.front().status, PLAY_STATUS_FINISHED);
    EXPECT_EQ(log->statuses.front().detail, QVariant(int(PLAY_APP_CODE_NO_RECORDING)));
    player->notifyPlayFinished();
    ASSERT_TRUE(waitUntil([&] { return log->statuses.size() == 2; }, 2000));
    EXPECT_EQ(log->statuses.back().detail, QVariant(int(PLAY_APP_CODE_PLAY_FINISH)));
}

// A player whose stream fails just as it is stopped: the failure is on its way
// to the worker while the stop (or the next device's start) goes on.
class LateFailureZRPlayer : public RecordingZRPlayer {
public:
    using RecordingZRPlayer::RecordingZRPlayer;
    // Keeps the callback so Stop can use it.
    void SetCallback(ZRPlayerCallback callback, void* user) override
    {
        m_callback = callback;
        m_user = user;
    }
    // Fires STREAM_BROKEN synchronously from inside Stop, as a failure that arrives while the
    // stream is being stopped or replaced.
    void Stop() override
    {
        if (m_callback)
            m_callback(ZR_PLAYER_STATUS_STREAM_BROKEN, m_user);
    }

private:
    ZRPlayerCallback m_callback = nullptr;
    void* m_user = nullptr;
};

TEST_F(ZRVideoManagerPlusTest, LateFailureOfAStoppedOrReplacedStreamIsDropped)
{
    // Shared between the factory lambda and the test, so the test reads every player's calls.
    auto calls = std::make_shared<RecordingZRPlayer::Calls>();
    player->getWorker()->setPlayerFactory([calls] { return new LateFailureZRPlayer(calls); });
    // take drains the recorded calls, so each count covers only the calls since the previous one,
    // as the expected 1, 1, 0 show.
    auto starts = [&] { return calls->take().filter(QStringLiteral("Start ")).size(); };
    player->play(kDevice);
    EXPECT_EQ(starts(), 1);

    // Replaced: the new device starts once and is not restarted for the old stream's failure.
    player->play(kOtherDevice);
    pause(300);
    EXPECT_EQ(starts(), 1);
    EXPECT_FALSE(log->has(PLAY_STATUS_RETRYING));

    // Stopped: the cell stays stopped.
    player->stop();
    pause(300);
    EXPECT_EQ(starts(), 0);
    EXPECT_FALSE(log->has(PLAY_STATUS_RETRYING));
    ASSERT_FALSE(log->statuses.empty());
    EXPECT_EQ(log->statuses.back().status, PLAY_STATUS_STOPPED);
}

TEST_F(ZRVideoManagerPlusTest, StopOvertakesAPlaybackStartStillWaitingForTheWorker)
{
    std::atomic<int> starts { 0 };
    // Counts playback starts that actually run on the worker.
    player->getWorker()->setOperationObserver([&](const char* operation) {
        if (std::string(operation) == "StartPlaybackInternal")
            ++starts;
    });
    // Hold the worker thread so both starts wait in its queue.
    QSemaphore release;
    // The worker object lives on another thread, so this call is queued and holds the worker until
    // release.
    QMetaObject::invokeMethod(player->getWorker(), [&] { release.acquire(); });
    const qint64 from = 1700000000000;
    player->startPlayback(from, from + 60000, QString());
    player->stop();
    // Queued after the stop; only this start should run once the worker is released.
    player->startPlayback(from + 120000, from + 180000, QString());
    release.release();
    flushWorker();
    EXPECT_EQ(starts.load(), 1) << "only the start issued after the stop runs";
    // The observer captures a local by reference, so it is removed before the test returns.
    player->getWorker()->setOperationObserver({});
}

TEST_F(ZRVideoManagerPlusTest, EachOperationRunsOnTheThreadItBelongsTo)
{
    std::mutex mutex;
    // Records every operation with the thread it ran on; threadOf returns the first one recorded.
    std::multimap<std::string, QThread*> ran;
    player->getWorker()->setOperationObserver([&](const char* operation) {
        std::lock_guard<std::mutex> lock(mutex);
        ran.emplace(operation, QThread::currentThread());
    });
    auto threadOf = [&](const std::string& operation) -> QThread* {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = ran.find(operation);
        return it == ran.end() ? nullptr : it->second;
    };
    auto ranOn = [&](const std::string& operation, QThread* expected) {
        EXPECT_TRUE(waitUntil([&] { return threadOf(operation) != nullptr; }, 3000)) << operation;
        EXPECT_EQ(threadOf(operation), expected) << operation;
    };
    QThread* gui = QThread::currentThread();
    QThread* worker = player->workerThread();

    // Status 0 makes the start end early without streaming.
    cacheDevice(kDevice, 0); // the start ends early: only the routing matters here
    player->attachWindow(&window);
    player->play(kDevice);
    player->setMute(true);
    player->getPlayerStatus();
    player->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    player->setWindowKind(0);
    player->pausePlay();
    player->resumePlay();
    player->PlayerCallback(ZR_PLAYER_STATUS_STOPPED);
    player->startRecord();
    player->stopRecord();
    player->screenShot(folders.filePath("shot.jpg"));
    player->setVolume(10);
    player->setPlaybackSpeed(2);
    player->stop();
    // Operations expected on the calling GUI thread.
    for (const char* op : { "AttachWindowInternal", "PlayInternal", "SetMuteInternal", "getInternalPlayerStatus",
             "setPlayStatus", "setWindowKind", "StopInternal" })
        ranOn(op, gui);
    // Operations expected on the worker thread.
    for (const char* op : { "PausePlayInternal", "ResumePlayInternal", "PlayerCallback" })
        ranOn(op, worker);
    // These must run on a thread that is neither the GUI nor the worker.
    for (const char* op : { "StartRecordInternal", "StopRecordInternal", "ScreenShotInternal", "SetVolumeInternal",
             "SetPlaybackSpeedInternal" }) {
        ASSERT_TRUE(waitUntil([&] { return threadOf(op) != nullptr; }, 3000)) << op;
        EXPECT_NE(threadOf(op), gui) << op;
        EXPECT_NE(threadOf(op), worker) << op;
    }

    // Command signals that only the worker listens to still reach its thread.
    {
        std::lock_guard<std::mutex> lock(mutex);
        ran.clear();
    }
    // Emitting the internal signals directly, rather than through the public calls, shows the
    // worker handles them on its own thread.
    emit player->signalAttachWindowInternal(&window);
    emit player->signalSetMuteInternal(false);
    emit player->signalStopInternal();
    emit player->signalScreenShotInternal(folders.filePath("x.jpg"));
    for (const char* op : { "AttachWindowInternal", "SetMuteInternal", "StopInternal", "ScreenShotInternal" })
        ranOn(op, worker);
    // Removed because the observer captures locals by reference.
    player->getWorker()->setOperationObserver({});
}

// The stream breaks while it is recorded: the worker restarts it and the recording ends with
// the broken stream, reported as ended and kept, instead of counting on over nothing.
TEST_F(ZRVideoManagerPlusTest, StreamRestartEndsTheRecordingVisibly)
{
    ASSERT_TRUE(media->setStreamMode(kDevice, "cut", 2500));
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    // The first record entry must report success before the stream breaks.
    player->startRecord();
    ASSERT_TRUE(waitUntil([&] { return !log->records.empty(); }, 3000));
    ASSERT_EQ(log->records.front().result, 0);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_RETRYING); }, 8000));
    // The restart adds a second record entry, a successful stop, and clears the window's record
    // state.
    ASSERT_TRUE(waitUntil([&] { return log->records.size() == 2; }, 3000));
    EXPECT_FALSE(log->records.back().start);
    EXPECT_EQ(log->records.back().result, 0);
    EXPECT_FALSE(GetLiveRecordState(kWindow));
    // Exactly one recording was kept, and it decodes without errors.
    const QStringList files = QDir(folders.filePath("record")).entryList({ "*_zr.mp4" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(vntest::decodeErrors(QDir(folders.filePath("record")).filePath(files.front())).toStdString(), "");
}

TEST_F(ZRVideoManagerPlusTest, RecordingAndSnapshotReportWhatReallyHappened)
{
    QList<QPair<int, QString>> shots;
    // Goes before `shots`: the tear-down's stop still serves events.
    QObject shotsReceiver;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalScreenShotFinish,
        &shotsReceiver, [&](VnStatus status, QString path) {
            shots.append({ status, path });
        });

    // A player without a stream: nothing can be recorded or captured.
    ASSERT_TRUE(media->cloud().queueCode(kLivePath, 3010));
    player->play(kDevice);
    player->startRecord();
    ASSERT_TRUE(waitUntil([&] { return !log->records.empty(); }, 3000));
    EXPECT_EQ(log->records.front().result, -1);
    EXPECT_FALSE(GetLiveRecordState(kWindow));
    const QString noShot = folders.filePath("none.jpg");
    player->screenShot(noShot);
    ASSERT_TRUE(waitUntil([&] { return !shots.isEmpty(); }, 3000));
    EXPECT_EQ(shots.front(), qMakePair(int(PLAY_APP_CODE_SCREENSHOT_FAILED), noShot));
    player->stop();

    log->records.clear();
    shots.clear();
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    const QString shot = folders.filePath("front.jpg");
    // Requests a snapshot on each poll until one reports status 0, then checks that the file
    // exists.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!shots.isEmpty() && shots.back().first == 0)
                return true;
            player->screenShot(shot);
            return false;
        },
        4000));
    EXPECT_TRUE(QFileInfo::exists(shot));

    player->startRecord();
    ASSERT_TRUE(waitUntil([&] { return !log->records.empty(); }, 3000));
    EXPECT_EQ(log->records.front().result, 0);
    // The start report carries the recording folder set in SetUp.
    EXPECT_EQ(log->records.front().path, folders.filePath("record"));
    // Lets at least one second be recorded, so the kept file has content.
    ASSERT_TRUE(waitUntil([&] { return log->recordSeconds >= 1; }, 4000));
    player->stopRecord();
    ASSERT_TRUE(waitUntil([&] { return log->records.size() == 2; }, 3000));
    EXPECT_FALSE(log->records.back().start);
    EXPECT_EQ(log->records.back().result, 0);
    const QStringList files = QDir(folders.filePath("record")).entryList({ "*_zr.mp4" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_GT(QFileInfo(QDir(folders.filePath("record")).filePath(files.front())).size(), 0);
}

// A microphone that always opens, and counts how many are open.
struct CountingMicrophone : VoipAudioInput {
    static std::atomic<int> open;
    bool start(std::string*) override
    {
        ++open;
        return true;
    }
    void stop() override { --open; }
};
std::atomic<int> CountingMicrophone::open { 0 };

// Reports every default endpoint as active, so the audio-device check never blocks the call.
struct ActiveEndpoints : IAudioEndpointProbe {
    AudioEndpointState defaultEndpoint(EDataFlow) override { return AudioEndpointState::Active; }
};

TEST_F(ZRVideoManagerPlusTest, TalkReachesTheDeviceBoxMutesTheWindowAndEndsWithTheStop)
{
    const QString box = QStringLiteral("8610000000101_ims_Talk");
    CMMNotificationClient::SetProbe(std::make_shared<ActiveEndpoints>());
    SetVoipAudioInputFactory([] { return std::make_unique<CountingMicrophone>(); });
    VoIPIntegrateMgr& voip = Base::CSingleton<VoIPIntegrateMgr>::Instance();
    // No login settle delay, and a logout so an earlier test's login does not carry over.
    voip.setLoginSettleMs(0);
    voip.logout();
    player->getWorker()->talk().setProductIdLookup(
        [](const QString& id) { return id == kDevice ? QStringLiteral("prod-cam-a1") : QString(); });
    std::atomic<int> mutes { 0 };
    player->getWorker()->setOperationObserver([&](const char* operation) {
        if (std::string(operation) == "SetMuteInternal")
            ++mutes;
    });

    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    // Resets the count after play, so only mutes caused by the talk are counted.
    mutes = 0;

    // The record has no talk flag: the voice engine is never reached.
    EXPECT_FALSE(player->startTalk(true));
    ASSERT_TRUE(waitUntil([&] { return log->talks.size() == 1; }, 3000));
    EXPECT_EQ(log->talks.back(), std::make_pair(true, -1));
    EXPECT_EQ(requests("/sdk/v1/voip/register"), 0);
    EXPECT_EQ(mutes.load(), 0);

    CameraInfo info;
    // Marks the cached record as supporting talk before the second attempt.
    ASSERT_TRUE(FindCameraInfo(kDevice, &info));
    info.supportsTalk = true;
    SetCameraInfo(kDevice, info);
    player->startTalk(true);
    ASSERT_TRUE(waitUntil([&] { return log->talks.size() == 2; }, 3000));
    EXPECT_EQ(log->talks.back(), std::make_pair(true, 0));
    EXPECT_TRUE(GetLiveTalkState(kWindow));
    // One microphone is open, the window was muted once, and the call request names the box.
    EXPECT_EQ(CountingMicrophone::open.load(), 1);
    EXPECT_EQ(mutes.load(), 1) << "the window's sound is muted for the call";
    EXPECT_EQ(player->getWorker()->OnGetBoxNumber(), box) << "the box number is cached";
    const QJsonArray calls = media->cloud().requests("/sdk/v1/voip/call");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].toObject().value("body").toString().contains(box));

    // Stopping the window ends the call and says so.
    player->stop();
    ASSERT_TRUE(waitUntil([&] { return log->talks.size() == 3; }, 3000));
    EXPECT_EQ(log->talks.back(), std::make_pair(false, 0));
    EXPECT_FALSE(GetLiveTalkState(kWindow));
    EXPECT_EQ(CountingMicrophone::open.load(), 0);
    // A later stopTalk still reports (false, 0) even though nothing is left to hang up.
    player->stopTalk(true);
    ASSERT_TRUE(waitUntil([&] { return log->talks.size() == 4; }, 3000));
    EXPECT_EQ(log->talks.back(), std::make_pair(false, 0)) << "nothing left to hang up";

    // Restores the observer, VoIP login, microphone factory and endpoint probe shared with other
    // tests.
    player->getWorker()->setOperationObserver({});
    voip.logout();
    SetVoipAudioInputFactory(nullptr);
    CMMNotificationClient::SetProbe(nullptr);
}

// A call that ends without the user, from the engine (the cloud is away) or with the
// window's stream, closes the microphone, is over for the window and is told once with
// its cause; the other end that follows it tells nothing more.
TEST_F(ZRVideoManagerPlusTest, ACallThatEndsWithoutTheUserIsOverAndToldOnce)
{
    CMMNotificationClient::SetProbe(std::make_shared<ActiveEndpoints>());
    SetVoipAudioInputFactory([] { return std::make_unique<CountingMicrophone>(); });
    VoIPIntegrateMgr& voip = Base::CSingleton<VoIPIntegrateMgr>::Instance();
    voip.setLoginSettleMs(0);
    voip.logout();
    // Every device id maps to a product id here.
    player->getWorker()->talk().setProductIdLookup([](const QString&) { return QStringLiteral("prod-cam-a1"); });
    CameraInfo info;
    ASSERT_TRUE(FindCameraInfo(kDevice, &info));
    info.supportsTalk = true;
    SetCameraInfo(kDevice, info);
    player->play(kDevice);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    // Told on the task pool's thread, heard on this one as the video area hears it.
    QObject listener;
    QList<int> told;
    // Queued delivery to this thread, so told changes only when events are processed.
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalTalkEnded, &listener,
        [&told](VnStatus cause) { told << cause; }, Qt::QueuedConnection);

    // The engine's report comes on its own thread.
    const auto engineEnds = [&voip](int session) {
        // Runs the engine's hangup on a separate thread and joins it, so the report is delivered
        // before the lambda returns.
        std::thread([&voip, session] { voip.OnRecvHangup(session, kVoipNoReply, "", 0, 0); }).join();
    };
    const auto streamFails = [this](int code) { player->setPlayStatus(PLAY_STATUS_ERROR, code); };
    // Each case ends the call one way, then triggers the other ending, and names the cause that
    // must be reported.
    const struct {
        std::function<void(int session)> end;
        std::function<void(int session)> thenAlso;
        int cause;
    } ends[] = {
        { engineEnds, [&](int) { streamFails(PLAY_APP_CODE_PULL_STREAM_ERROR); }, PLAY_APP_CODE_NETWORK_TIMEOUT },
        { [&](int) { streamFails(PLAY_APP_CODE_DEVICE_OFFLINE); }, engineEnds, PLAY_APP_CODE_DEVICE_OFFLINE },
    };
    for (const auto& end : ends) {
        log->talks.clear();
        told.clear();
        player->startTalk(true);
        ASSERT_TRUE(waitUntil([&] { return log->talks.size() == 1; }, 3000));
        ASSERT_EQ(log->talks.back(), std::make_pair(true, 0));
        ASSERT_EQ(CountingMicrophone::open.load(), 1);
        // The engine's current outgoing session is the one the hangup targets.
        const int session = voip.outgoingSession();

        end.end(session);
        ASSERT_TRUE(waitUntil([&] { return log->talks.size() == 2 && !told.isEmpty(); }, 5000)) << end.cause;
        EXPECT_EQ(log->talks.back(), std::make_pair(false, 0));
        EXPECT_FALSE(GetLiveTalkState(kWindow));
        EXPECT_EQ(CountingMicrophone::open.load(), 0);
        EXPECT_EQ(told.first(), end.cause);

        end.thenAlso(session);
        // Draining the task pool and the event queue delivers any second report before the counts
        // are checked.
        player->taskPool()->waitForDone();
        QCoreApplication::processEvents();
        // The follow-up ending adds no second report and no third talk entry.
        EXPECT_EQ(told.size(), 1) << end.cause;
        EXPECT_EQ(log->talks.size(), 2u) << end.cause;
    }

    voip.logout();
    SetVoipAudioInputFactory(nullptr);
    CMMNotificationClient::SetProbe(nullptr);
}

} // namespace
