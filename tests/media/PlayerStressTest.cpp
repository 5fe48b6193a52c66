// One window driven from two threads at once, as the program does it (the GUI
// against a task pool, a player's worker against the GUI): plays, stops and
// replacements for a few seconds end in a stopped window that stays stopped.
// The same tests run clean under ThreadSanitizer (VORNVMS_SANITIZE=thread). A
// private sound server gives the streams' sound an output on every machine, so
// the sound path runs under it too instead of being skipped for want of a device.
#include "DemoLogin.h"
#include "PlayerSignalLog.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/ZRDeviceStatusMgr.h"
#include "media/ZRVideoManagerPlus.h"
#include "media/ZRVideoManagerPlusWork.h"
#include "provider/mediaengine/AudioSink.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/player/IMediaPlayer.h"
#include "provider/zrplayer/IZRPlayer.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/SoundServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <thread>

namespace {

using vntest::MediaCloud;
using vntest::waitUntil;

constexpr int kRunMs = 2000;

// Runs `step` over and over on two threads for kRunMs while the GUI thread turns.
void hammer(const std::function<void(int thread, int round)>& step)
{
    std::atomic<bool> done { false };
    auto loop = [&](int thread) {
        for (int round = 0; !done.load(); ++round)
            step(thread, round);
    };
    std::thread first(loop, 0);
    std::thread second(loop, 1);
    waitUntil([] { return false; }, kRunMs);
    done = true;
    first.join();
    second.join();
}

// The window stopped last, and whatever still arrives leaves it stopped.
void expectStaysStopped(const PlayerSignalLog& log)
{
    ASSERT_TRUE(
        waitUntil([&] { return !log.statuses.empty() && log.statuses.back().status == PLAY_STATUS_STOPPED; }, 3000));
    const size_t stoppedAt = log.statuses.size();
    waitUntil([] { return false; }, 800);
    for (size_t i = stoppedAt; i < log.statuses.size(); ++i)
        EXPECT_EQ(log.statuses[i].status, PLAY_STATUS_STOPPED) << "report " << i << " after the stop";
}

class PlayerStressTest : public vntest::MediaCloudTest {
protected:
    static void SetUpTestSuite()
    {
        sound = new vntest::SoundServer;
        QString error;
        ASSERT_TRUE(sound->start(&error)) << error.toStdString();
        MediaCloudTest::SetUpTestSuite();
        ASSERT_EQ(pel::IMediaPlayer::Init("demoAppId001", "demoAppKey0000000001", "/nonexistent/etc/"), 0);
    }
    static void TearDownTestSuite()
    {
        MediaCloudTest::TearDownTestSuite();
        delete sound;
        sound = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(vnmedia::AudioSink::deviceAvailable()) << "the streams' sound would not be played";
        prepare(MediaCloud::kOnlineDevice, QSize(160, 90));
        useDemoTokens(*media);
        ClearCameraInfo();
        ClearVideoLiveInfos();
    }
    void TearDown() override
    {
        Base::CSingleton<ZRDeviceStatusMgr>::Instance().clear();
        ClearCameraInfo();
    }
    static void cacheDevice(const QString& id, int factoryType)
    {
        SetCameraInfo(id, demoCamera(*media, id, factoryType));
    }

    static vntest::SoundServer* sound;
};

vntest::SoundServer* PlayerStressTest::sound = nullptr;

TEST_F(PlayerStressTest, EngineAndSecondPlatformPlayerTakePlaysAndStopsFromTwoThreads)
{
    const std::string urls[] = { media->streamUrl(MediaCloud::kOnlineDevice), media->streamUrl("sdk-demo-0004") };
    vnmedia::MediaEngine engine;
    std::atomic<int> events { 0 };
    std::atomic<int> soundRefusals { 0 };
    engine.setEventHandler([&](std::uint64_t, vnmedia::EngineEvent event, int, int) {
        ++events;
        if (event == vnmedia::EngineEvent::AudioUnavailable)
            ++soundRefusals;
    });
    engine.bindWindow(&window);
    vnmedia::EngineOptions options;
    options.live = true;
    options.caFile = media->caFile();
    hammer([&](int thread, int round) {
        if (round % 3 == 2)
            engine.stop();
        else
            engine.play(urls[(thread + round) % 2], options, std::uint64_t(round));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round % 20));
    });
    engine.stop();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_GT(events.load(), 0);
    EXPECT_EQ(soundRefusals.load(), 0);

    std::unique_ptr<IZRPlayer> player(IZRPlayer::CreatePlayer());
    player->BindWindow(&window);
    hammer([&](int thread, int round) {
        if (round % 3 == 2)
            player->Stop();
        else
            player->Start(urls[(thread + round) % 2].c_str(), 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round % 20));
    });
    player->Stop();
    EXPECT_EQ(player->GetStatus(), ZR_PLAYER_STATUS_STOPPED);
}

// The GUI and a task pool both play and stop an SDK device's window.
TEST_F(PlayerStressTest, SdkWindowTakesPlaysStopsAndReplacementsFromTwoThreads)
{
    cacheDevice(MediaCloud::kOnlineDevice, 0);
    cacheDevice("sdk-demo-0004", 0);
    VideoManagerPlus player(7);
    PlayerSignalLog log(&player);
    player.AttachWindow(&window);
    hammer([&](int thread, int round) {
        if (round % 3 == 2)
            player.Stop();
        else
            player.Play((thread + round) % 2 ? MediaCloud::kOnlineDevice : QStringLiteral("sdk-demo-0004"));
        // Mostly quick turns, now and then long enough for a stream to come up.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5 == 4 ? 400 : 5 + round % 30));
    });
    // The window is not wedged: a play after the turmoil comes up.
    log.statuses.clear();
    player.Play(MediaCloud::kOnlineDevice);
    EXPECT_TRUE(waitUntil([&] { return log.has(PLAY_STATUS_PLAYING); }, 20000));
    player.Stop();
    expectStaysStopped(log);
}

// The GUI plays, stops and replaces devices while the worker restarts streams
// that keep breaking and keeps the addresses alive.
TEST_F(PlayerStressTest, SecondPlatformWindowTakesCallerAndWorkerTogether)
{
    const QString devices[] = { QStringLiteral("zr-demo-0001"), QStringLiteral("zr-demo-0002") };
    for (const QString& device : devices) {
        cacheDevice(device, 3);
        ASSERT_TRUE(media->setStreamMode(device, "cut", 300));
    }
    ZRVideoManagerPlus player(nullptr, 8);
    ZRVideoManagerPlusWork::Timing timing;
    timing.heartbeatMs = 100;
    timing.addressRetryMs = 100;
    timing.startRetryPauseMs = 10;
    timing.statusRetryPauseMs = 10;
    player.getWorker()->setTiming(timing);
    PlayerSignalLog log(&player);
    player.attachWindow(&window);
    QMetaObject::invokeMethod(
        player.getWorker(), [] {}, Qt::BlockingQueuedConnection);

    // The caller is the GUI thread, as in the program.
    QElapsedTimer elapsed;
    elapsed.start();
    for (int round = 0; elapsed.elapsed() < 2 * kRunMs; ++round) {
        if (round % 3 == 2)
            player.stop();
        else
            player.play(devices[round % 2]);
        waitUntil([] { return false; }, round % 4 == 3 ? 600 : 10 + round % 50);
    }
    // The window is not wedged: a play after the turmoil comes up, and when it breaks the worker
    // restarts it (or gives up with an error once the restarts the turmoil left are spent).
    log.statuses.clear();
    player.play(devices[0]);
    EXPECT_TRUE(waitUntil([&] { return log.has(PLAY_STATUS_PLAYING); }, 20000));
    EXPECT_TRUE(waitUntil(
        [&] { return log.has(PLAY_STATUS_RETRYING) || log.has(PLAY_STATUS_WAITING) || log.has(PLAY_STATUS_ERROR); },
        20000));
    player.stop();
    expectStaysStopped(log);
    for (const QString& device : devices)
        media->setStreamMode(device, "normal");
}

} // namespace
