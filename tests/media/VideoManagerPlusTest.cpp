/*
 * Drives VideoManagerPlus against a test media cloud, together with the file-name and
 * write-failure helpers it uses. The fixture caches an online and an offline device, clears the
 * live-info and device-status registries, points the record and capture folders into a temporary
 * directory, and builds a player for one window with a PlayerSignalLog that keeps its status,
 * record and talk reports. The tests then check status order, the live records and registry
 * entries the player writes, recording and snapshot files, talk, speed and mute, the playback
 * position loop and seeking. Many calls to waitUntil with a predicate that is never true serve as
 * plain delays, to show that no late signal arrives.
 */
#include "media/VideoManagerPlus.h"
#include "PlayerSignalLog.h"
#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/AppFolders.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/CMMNotificationClient.h"
#include "media/KVDeviceStatusMgr.h"
#include "media/MediaFileNames.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/WriteFailureCode.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

using vntest::MediaCloud;
using vntest::waitUntil;

namespace {

// The window the fixture's player is built for; live-info and registry checks look it up by this
// number.
constexpr int kWindow = 3;
const QString kOnline = MediaCloud::kOnlineDevice;
const QString kOffline = MediaCloud::kOfflineDevice;
// Share id holding a parent-directory part and a colon; the recording test expects it in the file
// name as ___sh_are_1.
const QString kUnsafeShareId = QStringLiteral("../sh:are/1");

// Stores camera info for a device with factory type 0; the tests below treat status 1 as online
// and 0 as offline.
void cacheSdkDevice(const QString& id, int status, const QString& shareId = QString())
{
    CameraInfo info;
    info.deviceId = id;
    info.factoryType = 0;
    info.status = status;
    info.shareId = shareId;
    SetCameraInfo(id, info);
}

class VideoManagerPlusTest : public vntest::MediaCloudTest {
protected:
    // Runs once for the suite: Init must return 0 even with a config folder that does not exist,
    // and VnInt64 is registered so it can travel in queued signals.
    static void SetUpTestSuite()
    {
        MediaCloudTest::SetUpTestSuite();
        qRegisterMetaType<VnInt64>("VnInt64");
        ASSERT_EQ(pel::IMediaPlayer::Init("demoAppId001", "demoAppKey0000000001", "/nonexistent/etc/"), 0);
    }
    // Each test gets empty registries, freshly cached devices and a new player, and the record and
    // capture paths point into the temporary directory so file checks can tell where files land.
    void SetUp() override
    {
        prepare(kOnline, QSize(320, 180));
        Base::CSingleton<ZRHttpData>::Instance().setSdkToken(QString::fromStdString(media->sdkToken()));
        ClearCameraInfo();
        ClearVideoLiveInfos();
        SetVideoViewMode(0);
        registry().clear();
        cacheSdkDevice(kOnline, 1, kUnsafeShareId);
        cacheSdkDevice(kOffline, 0);
        ASSERT_TRUE(folders.isValid());
        VnLocalConfig& config = Base::CSingleton<VnLocalConfig>::Instance();
        config.SetRecordPath(folders.filePath("record").toStdString());
        config.SetCapturePath(folders.filePath("capture").toStdString());
        player = std::make_unique<VideoManagerPlus>(kWindow);
        log = std::make_unique<PlayerSignalLog>(player.get());
    }
    // The player is stopped while the log still listens, and the log is released before the player
    // it was connected to.
    void TearDown() override
    {
        player->Stop();
        log.reset();
        player.reset();
        registry().clear();
        ClearCameraInfo();
    }
    static KVDeviceStatusMgr& registry() { return Base::CSingleton<KVDeviceStatusMgr>::Instance(); }

    // The window is attached before Play because a play without one gets no registry entry, as a
    // later test shows; waits up to 8 s for PLAYING.
    void playOnline()
    {
        player->AttachWindow(&window);
        player->Play(kOnline);
        ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    }

    // Removed with its contents when the fixture is destroyed, after TearDown.
    QTemporaryDir folders;
    std::unique_ptr<VideoManagerPlus> player;
    std::unique_ptr<PlayerSignalLog> log;
};

// Checks that LOADING comes before PLAYING, that the window's record and the registry entry name
// the device, and that the captured log mentions the share id but never holds the SDK token.
TEST_F(VideoManagerPlusTest, LivePlayGoesFromLoadingToPlayingWithoutLeakingTheToken)
{
    vntest::LogCapture capture;
    playOnline();
    ASSERT_GE(log->indexOf(PLAY_STATUS_LOADING), 0);
    EXPECT_LT(log->indexOf(PLAY_STATUS_LOADING), log->indexOf(PLAY_STATUS_PLAYING));
    EXPECT_FALSE(log->has(PLAY_STATUS_ERROR));
    EXPECT_EQ(GetVideoLiveDeviceId(kWindow), kOnline);
    EXPECT_EQ(GetLivePlayState(kWindow), PLAY_STATUS_PLAYING);
    EXPECT_EQ(player->getDeviceId(), kOnline);
    ASSERT_TRUE(registry().contains(kOnline));
    EXPECT_EQ(registry().entry(kOnline).status, 0);
    EXPECT_EQ(registry().entry(kOnline).window, kWindow);

    const std::string lines = capture.text();
    EXPECT_NE(lines.find("#Play#shareId"), std::string::npos);
    EXPECT_EQ(lines.find(media->sdkToken()), std::string::npos);

    player->Stop();
    // After Stop the last status is STOPPED and the window's record no longer names a device.
    EXPECT_TRUE(waitUntil([&] { return log->statuses.back().status == PLAY_STATUS_STOPPED; }, 2000));
    EXPECT_TRUE(GetVideoLiveDeviceId(kWindow).isEmpty());
}

// A library report still on its way when the window stops or takes another play.
TEST_F(VideoManagerPlusTest, LateFailureOfAStoppedOrReplacedStreamNeverReachesTheWindow)
{
    // An error reported just before Stop: the 300 ms pause lets any queued report arrive, and none
    // may show as ERROR.
    playOnline();
    player->OnError(pel::PLAYER_ERROR_PULL_STREAM);
    player->Stop();
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(log->has(PLAY_STATUS_ERROR));
    EXPECT_EQ(log->statuses.back().status, PLAY_STATUS_STOPPED);

    playOnline();
    log->statuses.clear();
    // An error followed at once by a new Play of the same device is dropped as well; the new play
    // reaches PLAYING with no ERROR.
    player->OnError(pel::PLAYER_ERROR_PULL_STREAM);
    player->Play(kOnline);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING); }, 8000));
    EXPECT_FALSE(log->has(PLAY_STATUS_ERROR));
}

TEST_F(VideoManagerPlusTest, OfflineDeviceNeverReachesThePlayerAndWaitsForReplay)
{
    player->AttachWindow(&window);
    // Play returns 0 even for an offline device; the failure comes only as an ERROR status with
    // the offline code, and the registry marks the device with status 1.
    EXPECT_EQ(player->Play(kOffline), 0);
    ASSERT_TRUE(waitUntil([&] { return !log->statuses.empty(); }, 2000));
    EXPECT_EQ(log->statuses.front().status, PLAY_STATUS_ERROR);
    EXPECT_EQ(log->statuses.front().detail, QVariant(int(PLAY_APP_CODE_DEVICE_OFFLINE)));
    ASSERT_TRUE(registry().contains(kOffline));
    EXPECT_EQ(registry().entry(kOffline).status, 1);
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(log->statuses.size(), 1u); // no loading: the player was never asked
}

// Without AttachWindow the player still goes to LOADING, but the device registry gets no entry.
TEST_F(VideoManagerPlusTest, PlayBeforeAttachingStillAsksForTheStreamButIsNotRegistered)
{
    player->Play(kOnline);
    EXPECT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_LOADING); }, 5000));
    EXPECT_FALSE(registry().contains(kOnline));
}

// The snapshot name with '/../../' still resolves inside the capture folder; ScreenShot is retried
// for up to 3 s until it returns 0.
TEST_F(VideoManagerPlusTest, RecordingAndSnapshotLandInTheConfiguredFoldersUnderSafeNames)
{
    playOnline();
    const QString captureFolder = folders.filePath("capture");
    ASSERT_TRUE(QDir().mkpath(captureFolder));
    const QString shot = MediaFileNames::snapshotPath(captureFolder, "Lobby/../../x", QDateTime::currentDateTime());
    ASSERT_FALSE(shot.isEmpty());
    EXPECT_EQ(QFileInfo(shot).absolutePath(), QDir(captureFolder).absolutePath());
    ASSERT_TRUE(waitUntil([&] { return player->ScreenShot(shot) == 0; }, 3000));
    EXPECT_GT(QFileInfo(shot).size(), 0);

    const QString recordFolder = folders.filePath("record");
    ASSERT_EQ(player->StartRecord(), 0);
    EXPECT_TRUE(GetLiveRecordState(kWindow));
    // Waits for the start report and at least one second of recorded time.
    ASSERT_TRUE(waitUntil([&] { return log->records.size() == 1 && log->recordSeconds >= 1; }, 6000));
    const PlayerSignalLog::Record started = log->records.front();
    EXPECT_TRUE(started.start);
    EXPECT_EQ(started.result, 0);
    const QFileInfo file(started.path);
    EXPECT_EQ(file.absolutePath(), QDir(recordFolder).absolutePath());
    EXPECT_TRUE(file.fileName().startsWith(kOnline + "-___sh_are_1-")) << file.fileName().toStdString();
    EXPECT_TRUE(file.fileName().endsWith(".mp4"));
    // The timestamp starts after the device id and '-___sh_are_1-', 13 characters, and takes 17
    // characters in the yyyyMMdd-hh-mm-ss form.
    EXPECT_TRUE(QDateTime::fromString(file.fileName().mid(kOnline.size() + 13, 17), "yyyyMMdd-hh-mm-ss").isValid());

    QString announcedFolder, announcedCover;
    // Connected before StopRecord so the saved-file signal cannot pass unseen; the log object is
    // the context, so the connection ends with it.
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalUIOpenAlreadySaveFile,
        log.get(), [&](QString folder, QString cover) {
            announcedFolder = folder;
            announcedCover = cover;
        });
    EXPECT_EQ(player->StopRecord(), 0);
    ASSERT_TRUE(waitUntil([&] { return log->records.size() == 2 && !announcedCover.isEmpty(); }, 3000));
    EXPECT_FALSE(log->records.back().start);
    EXPECT_EQ(log->records.back().result, 0);
    // The stop report carries the folder, while the saved-file signal carries the full file path
    // and a cover image in the thumbnail directory.
    EXPECT_EQ(log->records.back().path, recordFolder);
    EXPECT_EQ(announcedFolder, started.path) << "the toast names the file";
    EXPECT_EQ(QFileInfo(announcedCover).absolutePath() + "/", QString::fromStdString(GetThumbnailDir()));
    EXPECT_TRUE(announcedCover.endsWith("record.jpg"));
    EXPECT_TRUE(QFileInfo::exists(announcedCover));
    EXPECT_GT(QFileInfo(started.path).size(), 0);
    EXPECT_FALSE(GetLiveRecordState(kWindow));

    // Nothing records any more: a second stop tells nothing, least of all a failure.
    player->StopRecordByMode();
    // Lets anything the second stop queued be delivered before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(log->records.size(), 2u);
}

// The stream breaks while it is recorded: the recording ends with it, kept and reported,
// instead of showing as running over nothing.
TEST_F(VideoManagerPlusTest, ABrokenStreamEndsItsRecordingVisibly)
{
    // The test cloud is set to cut this device's stream, so the error comes while the recording
    // runs.
    ASSERT_TRUE(media->setStreamMode(kOnline, "cut", 2500));
    playOnline();
    ASSERT_EQ(player->StartRecord(), 0);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_ERROR); }, 10000));
    // The second record report is the stop; result 0 means the file written so far was kept.
    ASSERT_TRUE(waitUntil([&] { return log->records.size() == 2; }, 3000));
    EXPECT_FALSE(log->records.back().start);
    EXPECT_EQ(log->records.back().result, 0);
    EXPECT_FALSE(GetLiveRecordState(kWindow));
    EXPECT_GT(QFileInfo(log->records.front().path).size(), 0);
}

// The recording's file is removed under it (by another program): the stop says so, as an
// ended recording with that cause, not as a stop that failed.
TEST_F(VideoManagerPlusTest, AStopThatFindsTheFileGoneSaysSo)
{
    playOnline();
    // Registered so the spy can store signalRecordWriteFailed's arguments.
    qRegisterMetaType<VnStatus>("VnStatus");
    QSignalSpy failed(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalRecordWriteFailed);
    ASSERT_EQ(player->StartRecord(), 0);
    ASSERT_TRUE(waitUntil([&] { return log->records.size() == 1 && log->recordSeconds >= 1; }, 6000));
    // While recording, the file on disk carries a .part suffix; deleting it stands for another
    // program removing the file.
    ASSERT_TRUE(QFile::remove(log->records.front().path + ".part"));
    EXPECT_EQ(player->StopRecord(), 0);
    ASSERT_TRUE(waitUntil([&] { return log->records.size() == 2; }, 3000));
    // The stop itself still reports result 0; the loss comes separately as one
    // signalRecordWriteFailed with FILE_GONE and an empty kept path.
    EXPECT_EQ(log->records.back().result, 0) << "told as a failed stop";
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().at(0).toInt(), PLAY_APP_CODE_FILE_GONE);
    EXPECT_EQ(failed.front().at(1).toString(), QString()) << "nothing was kept";
    EXPECT_FALSE(GetLiveRecordState(kWindow));
}

TEST_F(VideoManagerPlusTest, RefusedRecordingAndFailedSnapshotAreReportedAsFailures)
{
    SetLiveDeviceId(kWindow, kOnline); // a window that shows the device but has no stream
    // Without a stream StartRecord returns -1, also reports a start with -1, and the window's
    // record flag stays off.
    EXPECT_EQ(player->StartRecord(), -1);
    ASSERT_TRUE(waitUntil([&] { return !log->records.empty(); }, 2000));
    EXPECT_TRUE(log->records.front().start);
    EXPECT_EQ(log->records.front().result, -1);
    EXPECT_FALSE(GetLiveRecordState(kWindow));

    // The failure names its cause where the folder shows one.
    const QString shot = QDir(folders.path()).filePath("none.jpg");
    // A write into an existing folder fails with the generic screenshot code; a folder that does
    // not exist gives FOLDER_NOT_WRITABLE.
    EXPECT_EQ(player->ScreenShot(shot), PLAY_APP_CODE_SCREENSHOT_FAILED);
    EXPECT_FALSE(QFileInfo::exists(shot));
    EXPECT_EQ(player->ScreenShot(QDir(folders.path()).filePath("gone/none.jpg")), PLAY_APP_CODE_FOLDER_NOT_WRITABLE);
}

// Each case first resets the window to unmuted at index 2. Indices 0 to 4 are accepted and stored
// as the new speed; only index 2, factor 1.0, leaves the sound on and the other accepted speeds
// mute. Out-of-range indices return -1 and change neither speed nor mute.
TEST_F(VideoManagerPlusTest, SpeedAndMuteFollowTheSpeedTable)
{
    struct Case {
        int index;
        int result;
        bool mutes;
    };
    const Case cases[] = { { 0, 0, true }, { 1, 0, true }, { 2, 0, false }, { 3, 0, true }, { 4, 0, true },
        { 5, -1, false }, { -1, -1, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SetLiveDeviceId(kWindow, kOnline);
        GetVideoLiveInfo(kWindow)->muted = false;
        GetVideoLiveInfo(kWindow)->speed = 2;
        EXPECT_EQ(player->SetPlaybackSpeed(c.index), c.result);
        EXPECT_EQ(bool(GetVideoLiveInfo(kWindow)->muted), c.mutes);
        EXPECT_EQ(int(GetVideoLiveInfo(kWindow)->speed), c.result == 0 ? c.index : 2);
    }
    const float factors[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(VideoManagerPlus::speedFactor(i), factors[i]);

    SetVideoLiveVolume(kWindow, 40);
    EXPECT_EQ(player->SetMute(false), 0);
    EXPECT_FALSE(GetVideoLiveInfo(kWindow)->muted);
    // With no live record SetMute has nothing to write to and returns -1.
    RemoveVideoLiveInfo(kWindow);
    EXPECT_EQ(player->SetMute(true), -1);
}

// What the system lists as the default microphone.
struct ListedMicrophone : IAudioEndpointProbe {
    explicit ListedMicrophone(AudioEndpointState listed)
        : state(listed)
    {
    }
    // Reports the same fixed state for any data flow.
    AudioEndpointState defaultEndpoint(EDataFlow) override { return state; }
    AudioEndpointState state;
};

// With the probe listing no microphone, StopTalk on a window that is not talking returns 0 and
// reports nothing, while StartTalk returns NO_MICROPHONE and reports one start with that code.
TEST_F(VideoManagerPlusTest, TalkStopWithoutTalkIsQuietAndAStartWithoutMicrophoneSaysSo)
{
    CMMNotificationClient::SetProbe(std::make_shared<ListedMicrophone>(AudioEndpointState::Missing));
    SetLiveDeviceId(kWindow, kOnline);
    EXPECT_EQ(player->StopTalk(), 0);
    EXPECT_EQ(player->StartTalk(), PLAY_APP_CODE_NO_MICROPHONE);
    // Reset before waiting so the stub probe does not outlive this test.
    CMMNotificationClient::SetProbe(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !log->talks.empty(); }, 2000));
    ASSERT_EQ(log->talks.size(), 1u) << "the quiet stop reported nothing";
    EXPECT_EQ(log->talks.front(), std::make_pair(true, int(PLAY_APP_CODE_NO_MICROPHONE)));
    EXPECT_FALSE(GetLiveTalkState(kWindow));
}

// A microphone is listed but does not open (no sound server): the player's own result says no
// microphone too, and the call it had asked the cloud for is not left open.
TEST_F(VideoManagerPlusTest, AListedMicrophoneThatDoesNotOpenSaysNoMicrophone)
{
    // Points PulseAudio at a socket that does not exist, so a listed microphone cannot open.
    qputenv("PULSE_SERVER", "unix:/nonexistent/vornvms-no-sound-server");
    if (!QAudioDeviceInfo::defaultInputDevice().isNull())
        GTEST_SKIP() << "a microphone is reachable (Qt keeps the first sound server it reached)";
    CMMNotificationClient::SetProbe(std::make_shared<ListedMicrophone>(AudioEndpointState::Active));
    playOnline();
    // Counted beforehand so the check below sees exactly one new call, and that call closed again.
    const int callsBefore = media->cloud().talks().size();
    EXPECT_EQ(player->StartTalk(), PLAY_APP_CODE_NO_MICROPHONE);
    CMMNotificationClient::SetProbe(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !log->talks.empty(); }, 2000));
    EXPECT_EQ(log->talks.front(), std::make_pair(true, int(PLAY_APP_CODE_NO_MICROPHONE)));
    EXPECT_FALSE(GetLiveTalkState(kWindow));
    const QJsonArray calls = media->cloud().talks();
    ASSERT_EQ(calls.size(), callsBefore + 1) << "the player asked the cloud for the call";
    // toBool(true) makes a missing 'open' key count as open, so the check passes only if the call
    // is marked closed.
    EXPECT_FALSE(calls.last().toObject().value(QStringLiteral("open")).toBool(true));
}

// A call that the player ends by itself, or that the stream takes down with it, is over
// for the window and its cause is told once; the call's own end leaves the video alone.
TEST_F(VideoManagerPlusTest, ACallThatEndsWithoutTheUserIsOverAndToldOnce)
{
    playOnline();
    QObject listener;
    QList<int> told;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalTalkEnded, &listener,
        [&told](VnStatus cause) { told << cause; });
    // Each case gives the library error, the cause signalTalkEnded must carry, and whether the
    // video also ends with an ERROR status.
    const struct {
        int error;
        int cause;
        bool videoEnds;
    } ends[] = {
        { pel::PLAYER_ERROR_TALK_ENDED, PLAY_APP_CODE_SERVICE_ERROR, false },
        { pel::PLAYER_ERROR_TALK_MICROPHONE_LOST, PLAY_APP_CODE_NO_MICROPHONE, false },
        { pel::PLAYER_ERROR_PULL_STREAM, PLAY_APP_CODE_PULL_STREAM_ERROR, true },
    };
    for (const auto& end : ends) {
        SetLiveTalkState(kWindow, true); // the call runs
        told.clear();
        log->talks.clear();
        const int errorsBefore = log->count(PLAY_STATUS_ERROR);
        // From the library's thread; a failed stream reports the talk's end after its own.
        std::thread([&] {
            player->OnError(end.error);
            // The extra TALK_ENDED after the first error must not lead to a second talk-ended
            // signal.
            player->OnError(pel::PLAYER_ERROR_TALK_ENDED);
        }).join();
        ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }, 3000)) << end.error;
        // Delivers any second signal still queued before the count is checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(told.size(), 1) << end.error;
        EXPECT_EQ(told.first(), end.cause);
        // Every case leaves one talk report: a stop with result 0.
        EXPECT_EQ(log->talks, (std::vector<std::pair<bool, int>> { { false, 0 } })) << end.error;
        EXPECT_FALSE(GetLiveTalkState(kWindow));
        EXPECT_EQ(log->count(PLAY_STATUS_ERROR) > errorsBefore, end.videoEnds) << end.error;
    }
}

// The position loop: positions outside the span are skipped; 800 ms before its end the playback ends.
TEST_F(VideoManagerPlusTest, PlaybackEndsExactlyEightHundredMsBeforeTheSpanEnd)
{
    // A span of 600000 ms; the stubbed clock starts 5000 ms before it, so the loop reports nothing
    // at first.
    constexpr qint64 kStart = 1700000000000;
    constexpr qint64 kEnd = kStart + 600000;
    std::atomic<qint64> now { kStart - 5000 };
    player->setPlayTimeSource([&] { return now.load(); });
    std::vector<qint64> reported;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineTime,
        log.get(), [&](VnInt64 t) { reported.push_back(t); });
    bool spanEnded = false;
    QObject::connect(player.get(), &VideoManagerPlus::signalPlaybackSpanEnded, log.get(), [&] { spanEnded = true; });

    // View mode 1 is the playback view.
    SetVideoViewMode(1);
    player->SetPlaybackInfo(kStart, kEnd);
    player->OnPlaying();
    player->startGetTimeline();
    waitUntil([] { return false; }, 600);
    EXPECT_TRUE(reported.empty());

    // kEnd - 801 lies inside the span and is still 801 ms from its end, so it is reported and
    // playback goes on.
    now = kEnd - 801;
    ASSERT_TRUE(waitUntil([&] { return !reported.empty(); }, 2000));
    EXPECT_EQ(reported.back(), kEnd - 801);
    waitUntil([] { return false; }, 600);
    EXPECT_FALSE(log->has(PLAY_STATUS_FINISHED));
    EXPECT_FALSE(spanEnded);

    // At exactly 800 ms before the end the loop stops the player, then reports FINISHED and emits
    // signalPlaybackSpanEnded; no position is reported after that.
    now = kEnd - 800;
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_FINISHED); }, 2000));
    EXPECT_TRUE(spanEnded);
    EXPECT_LT(log->indexOf(PLAY_STATUS_STOPPED), log->indexOf(PLAY_STATUS_FINISHED));
    const size_t count = reported.size();
    waitUntil([] { return false; }, 600);
    EXPECT_EQ(reported.size(), count);
}

// The library's own end, before the loop saw the span's: the controller hears of it all the same.
TEST_F(VideoManagerPlusTest, AnEndTheLibraryReportsEndsThePlaybackAsTheLoopsEndDoes)
{
    // A player for window -1 is a playback window: OnPlayComplete emits signalPlaybackSpanEnded
    // even though no position loop ran.
    VideoManagerPlus playback(-1);
    bool spanEnded = false;
    QObject::connect(&playback, &VideoManagerPlus::signalPlaybackSpanEnded, log.get(), [&] { spanEnded = true; });
    playback.OnPlayComplete();
    ASSERT_TRUE(waitUntil([&] { return spanEnded; }, 2000));

    // A live window never ends.
    bool liveEnded = false;
    // The fixture's live player on window 3 ignores the same call.
    QObject::connect(player.get(), &VideoManagerPlus::signalPlaybackSpanEnded, log.get(), [&] { liveEnded = true; });
    player->OnPlayComplete();
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(liveEnded);
}

TEST_F(VideoManagerPlusTest, NoRecordingErrorEndsThePositionLoop)
{
    std::atomic<qint64> now { 5000 };
    player->setPlayTimeSource([&] { return now.load(); });
    int reported = 0;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineTime,
        log.get(), [&](VnInt64) { ++reported; });
    player->SetPlaybackInfo(0, 100000);
    player->OnPlaying();
    player->startGetTimeline();
    ASSERT_TRUE(waitUntil([&] { return reported > 0; }, 2000));

    // After NO_RECORDING the window shows that error and the position loop stops reporting.
    player->OnError(pel::PLAYER_ERROR_NO_RECORDING);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING)); }, 2000));
    // 400 ms lets reports already queued arrive; the count must then hold for 600 ms more.
    waitUntil([] { return false; }, 400);
    const int settled = reported;
    waitUntil([] { return false; }, 600);
    EXPECT_EQ(reported, settled);

    // The raw codes 9 and 0 come out as an offline ERROR and as a PLAYING status, as the checks
    // below expect.
    player->OnError(9);
    player->OnError(0);
    ASSERT_TRUE(waitUntil([&] { return log->has(PLAY_STATUS_PLAYING, int(PLAY_APP_CODE_PLAYING)); }, 2000));
    EXPECT_TRUE(log->has(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE)));
}

// The loop runs twice: first ended with _StopGetTimeLinePool and a settle delay, then with
// _StartGetTimeLinePool, which returns only after the loop ended, so no delay is needed.
TEST_F(VideoManagerPlusTest, PositionLoopEndsOnAskingAndTheWaitingFormReturnsOnlyOnceItEnded)
{
    std::atomic<int> reported { 0 };
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineTime,
        log.get(), [&](VnInt64) { ++reported; });
    player->setPlayTimeSource([] { return qint64(5000); });
    player->SetPlaybackInfo(0, 100000);
    player->OnPlaying();
    for (const bool waiting : { false, true }) {
        player->startGetTimeline();
        ASSERT_TRUE(waitUntil([&] { return reported > 0; }, 2000)) << waiting;
        if (waiting) {
            player->_StartGetTimeLinePool(); // returns once the loop has ended: nothing reports after it
            QCoreApplication::processEvents(); // what it reported before
        } else {
            player->_StopGetTimeLinePool();
            waitUntil([] { return false; }, 400);
        }
        const int settled = reported;
        waitUntil([] { return false; }, 600);
        EXPECT_EQ(reported, settled) << waiting;
        reported = 0;
    }
}

// A 200 ms job is queued on the command pool first; RefreshDisplay(true) returns only after it
// ran, so done is already true.
TEST_F(VideoManagerPlusTest, RefreshDisplayWaitsForTheCommandsQueuedBeforeIt)
{
    std::atomic<bool> done { false };
    player->getCommandPool()->start([&] {
        QThread::msleep(200);
        done = true;
    });
    EXPECT_EQ(player->RefreshDisplay(true), 0);
    EXPECT_TRUE(done);
}

// play4Playback stores the device id; _SeekInternal checks that device against the camera cache
// first, then the time and flag. Time 0, or false as the second argument, gives NO_RECORDING; an
// online device at time 1000 with true returns 0.
TEST_F(VideoManagerPlusTest, SeekChecksTheDeviceAndTheTime)
{
    player->play4Playback(kOffline, 0); // any device id; the seek reads the stored one
    EXPECT_EQ(player->_SeekInternal(1000, true), PLAY_APP_CODE_DEVICE_OFFLINE);
    player->Stop();
    cacheSdkDevice(kOffline, 1);
    player->play4Playback(kOffline, 0);
    EXPECT_EQ(player->_SeekInternal(0, true), PLAY_APP_CODE_NO_RECORDING);
    EXPECT_EQ(player->_SeekInternal(1000, false), PLAY_APP_CODE_NO_RECORDING);
    EXPECT_EQ(player->_SeekInternal(1000, true), 0);
}

} // namespace

// safeFileName turns separators, reserved characters and leading dots into underscores, keeps
// other Unicode letters, maps an empty name to '_' and cuts at 120 characters.
TEST(MediaFileNamesTest, NamesFromTheCloudStayInsideTheirFolder)
{
    const struct {
        QString in;
        QString out;
    } names[] = { { "cam-01_A.b", "cam-01_A.b" }, { "../../etc/passwd", "___.._etc_passwd" }, { "..", "__" },
        { "a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i" }, { "", "_" }, { "前门", "前门" }, { ".hidden", "_hidden" } };
    for (const auto& n : names)
        EXPECT_EQ(MediaFileNames::safeFileName(n.in), n.out) << n.in.toStdString();
    EXPECT_EQ(MediaFileNames::safeFileName(QString(300, 'x')).size(), 120);

    // fileInFolder accepts only a plain name directly inside a given folder: a '..' part, a
    // subfolder or an empty folder gives an empty path.
    const QString folder = QDir::tempPath() + "/media-names";
    EXPECT_EQ(MediaFileNames::fileInFolder(folder + "/", "a.jpg"), QDir::cleanPath(folder + "/a.jpg"));
    EXPECT_TRUE(MediaFileNames::fileInFolder(folder, "../a.jpg").isEmpty());
    EXPECT_TRUE(MediaFileNames::fileInFolder(folder, "sub/a.jpg").isEmpty());
    EXPECT_TRUE(MediaFileNames::fileInFolder(QString(), "a.jpg").isEmpty());

    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    // Names from one fixed time: milliseconds are padded to three digits, 089, and the player log
    // to four, 0089. An empty camera name or share id is dropped together with its dash, and the
    // zr recording adds the epoch milliseconds times 1000.
    EXPECT_EQ(QFileInfo(MediaFileNames::lastFramePath(folder, "../x")).fileName(), "___x.jpg");
    EXPECT_EQ(QFileInfo(MediaFileNames::playerLogPath(folder, at)).fileName(), "player-20260304_0506070089.log");
    EXPECT_EQ(QFileInfo(MediaFileNames::recordCoverPath(folder, at)).fileName(), "2026_03_04-05_06_07_089record.jpg");
    EXPECT_EQ(
        QFileInfo(MediaFileNames::sdkRecordingPath(folder, "", "d1", "", at)).fileName(), "d1-20260304-05-06-07.mp4");
    EXPECT_EQ(QFileInfo(MediaFileNames::sdkRecordingPath(folder, "Back yard", "d1", "s/2", at)).fileName(),
        "Back_yard-d1-s_2-20260304-05-06-07.mp4");
    EXPECT_EQ(QFileInfo(MediaFileNames::zrRecordingPath(folder, "前门 1", 1700000000123)).fileName(),
        "前门_1-1700000000123000_zr.mp4");
    EXPECT_EQ(QFileInfo(MediaFileNames::snapshotPath(folder, "Front door", at)).fileName(),
        "Front_door-2026_03_04-05_06_07_089.jpg");
}

// A long Chinese camera name is cut by encoded bytes: every name, with what a recording adds
// to it (".part", the mending's work name, a free name's number), is one the file system takes.
TEST(MediaFileNamesTest, NamesOfLongChineseCameraNamesFitTheFileSystem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    // Names of 32 to 300 copies of one CJK character; each file name keeps min(length, 32) of them
    // at its front.
    for (int length : { 32, 80, 100, 300 }) {
        const QString name = QString(length, QChar(0x524D)); // 前
        const QString paths[] = {
            MediaFileNames::sdkRecordingPath(dir.path(), name, "sdk-demo-0001", "share-0001", at),
            MediaFileNames::zrRecordingPath(dir.path(), name, 1700000000123),
            MediaFileNames::snapshotPath(dir.path(), name, at),
        };
        for (const QString& path : paths) {
            ASSERT_FALSE(path.isEmpty());
            EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QString(std::min(length, 32), QChar(0x524D))));
            // Actually opening a file with the longest suffix is the check; remove() clears it so
            // the next path starts from an empty folder.
            QFile longest(path + "-99.part-99.recovering");
            EXPECT_TRUE(longest.open(QIODevice::WriteOnly))
                << length << " characters: " << QFile::encodeName(QFileInfo(path).fileName()).size() << " bytes";
            longest.remove();
        }
    }
}

// A recording or snapshot never takes the name of a file already there, nor of a recording
// still being written.
TEST(MediaFileNamesTest, ATakenNameGivesTheNextFreeOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    const QString first = MediaFileNames::sdkRecordingPath(dir.path(), "Door", "d1", "", at);
    ASSERT_TRUE(touch(first));
    // With the first name taken the next gets -1 before the extension; a .part file under that
    // name also counts as taken, which gives -2.
    const QString second = MediaFileNames::sdkRecordingPath(dir.path(), "Door", "d1", "", at);
    EXPECT_EQ(QFileInfo(second).fileName(), "Door-d1-20260304-05-06-07-1.mp4");
    ASSERT_TRUE(touch(second + ".part"));
    EXPECT_EQ(QFileInfo(MediaFileNames::sdkRecordingPath(dir.path(), "Door", "d1", "", at)).fileName(),
        "Door-d1-20260304-05-06-07-2.mp4");
    // A dangling link holds its name as well: a file made there would be written through it.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("Door-d1-20260304-05-06-07-2.mp4.part")));
    EXPECT_EQ(QFileInfo(MediaFileNames::sdkRecordingPath(dir.path(), "Door", "d1", "", at)).fileName(),
        "Door-d1-20260304-05-06-07-3.mp4");
    // Snapshots follow the same numbering.
    const QString shot = MediaFileNames::snapshotPath(dir.path(), "Door", at);
    ASSERT_TRUE(touch(shot));
    EXPECT_EQ(QFileInfo(MediaFileNames::snapshotPath(dir.path(), "Door", at)).fileName(),
        "Door-2026_03_04-05_06_07_089-1.jpg");
}

// A failed write names its cause: from its errno where that says one, else from what the
// folder shows.
TEST(WriteFailureCodeTest, TheCauseOfAFailedWriteIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("x.mp4");
    const QString gone = dir.filePath("gone/x.mp4");
    // ENOENT on a file in an existing folder means FILE_GONE, but with the folder missing any
    // error, even 0, gives FOLDER_NOT_WRITABLE; errno 0 with the folder present returns the
    // fallback, -1.
    const struct {
        int error;
        QString path;
        int code;
    } cases[] = {
        { ENOSPC, file, PLAY_APP_CODE_DISK_FULL },
        { EDQUOT, file, PLAY_APP_CODE_DISK_FULL },
        { EFBIG, file, PLAY_APP_CODE_FILE_TOO_LARGE },
        { EACCES, file, PLAY_APP_CODE_FOLDER_NOT_WRITABLE },
        { EROFS, file, PLAY_APP_CODE_FOLDER_NOT_WRITABLE },
        { ENOENT, file, PLAY_APP_CODE_FILE_GONE },
        { ENOENT, gone, PLAY_APP_CODE_FOLDER_NOT_WRITABLE },
        { EIO, file, PLAY_APP_CODE_WRITE_FAILED },
        { EIO, gone, PLAY_APP_CODE_FOLDER_NOT_WRITABLE },
        { 0, gone, PLAY_APP_CODE_FOLDER_NOT_WRITABLE },
        { 0, file, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteFailureCode::forError(c.error, c.path, -1), c.code) << c.error << " " << c.path.toStdString();
    // probe looks only at the folder: if it exists the fallback code comes back, if not
    // FOLDER_NOT_WRITABLE.
    EXPECT_EQ(WriteFailureCode::probe(file, PLAY_APP_CODE_SCREENSHOT_FAILED), PLAY_APP_CODE_SCREENSHOT_FAILED);
    EXPECT_EQ(WriteFailureCode::probe(gone, PLAY_APP_CODE_SCREENSHOT_FAILED), PLAY_APP_CODE_FOLDER_NOT_WRITABLE);
}
