// The playback window end to end against the demo cloud: a recorded day of
// either device kind starts where the day's rules say, and seeks move it.
#include "DemoLogin.h"
#include "PlayerSignalLog.h"
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/PlayAppCode.h"
#include "media/PlaybackTimeline.h"
#include "media/PlaybackVedioSDKManager.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

using vntest::waitUntil;

// Drives VnCore's playback, recording and event-list windows end to end against the demo cloud of
// the MediaCloudTest base, for both the SDK devices and the second-platform ones. Each test pins
// the clocks of the core and of the SDK playback manager and picks a device. It then judges the
// outcome from three sources: the player statuses collected by PlayerSignalLog, the hub's timeline
// and record signals caught by QSignalSpy, and the cloud's request log read through
// requestedTimes. SetUp initializes the core once per process, attaches both playback windows and
// logs in. TearDown stops every player, waits for the single task pool to drain and logs out, so
// no work of one test reaches the next.
const QString kSdkDevice = QStringLiteral("sdk-demo-0001");
const QString kZrDevice = QStringLiteral("zr-demo-0001");

// The demo's second-platform day: from this second, a 24-minute section every 30 minutes.
constexpr qint64 kRecordsStartMs = 1700000000000;
constexpr qint64 kSlotMs = 1800000;
// Section starts are kRecordsStartMs + n * kSlotMs, so a time 25 minutes into a slot lies in the
// six-minute gap after that slot's section.
constexpr qint64 kSectionMs = 1440000;
// A playback picked at now starts kLeadMs (five minutes) earlier, and a seek's stretch runs from
// the seek time to kLeadMs after it.
constexpr qint64 kLeadMs = 300000;

class VnCorePlaybackTest : public vntest::MediaCloudTest {
protected:
    static void SetUpTestSuite()
    {
        // Registered so queued signals can carry these types before the base starts the shared
        // cloud.
        qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
        qRegisterMetaType<VnInt64>("VnInt64");
        MediaCloudTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        // Initialize runs once per process: after the first test, cell 0 already has a video
        // manager.
        if (!core().getVideoManager(0))
            core().Initialize();
        prepare(kSdkDevice, QSize(64, 36));
        // Both playback players draw into the fixture's window; login then waits until both demo
        // devices and the SDK token are cached.
        core().attachPlaybackWindow(&window);
        core().attachPlaybackZrWindow(&window);
        login();
    }
    void TearDown() override
    {
        // Every player a test may start is stopped, and the pool given up to 10 s to empty, before
        // clocks are dropped and the user logged out, so no late task of one test runs into the
        // next.
        core().StopPlayback();
        core().stopEventListVideo();
        core().getEventListZrVideoManager()->stop();
        waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000);
        core().setPlaybackClock(nullptr);
        // Both clocks that pinClock sets are reset, not only the core's.
        core().playbackSdkManager()->setClock(nullptr);
        dataCore().Logout();
        ClearCameraInfo();
    }

    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    static VnDataCore& dataCore() { return Base::CSingleton<VnDataCore>::Instance(); }
    static int playbackStatus() { return GetVideoLiveInfo(VnCore::kPlaybackWindow)->playStatus.load(); }

    // The core and the SDK playback manager each choose times from their own clock, so both are
    // fixed to the same instant; otherwise the chosen section and the requested start could
    // disagree.
    static void pinClock(qint64 nowMs)
    {
        core().setPlaybackClock([nowMs] { return nowMs; });
        core().playbackSdkManager()->setClock([nowMs] { return nowMs; });
    }

    void login()
    {
        // Uses the first account in the cloud's fixture data and waits until both demo devices are
        // in the camera cache and an SDK token is held, so a test can pick either device at once.
        const QString phone
            = media->cloud().fixtureData().value("accounts").toArray().first().toObject().value("phone").toString();
        ASSERT_TRUE(logInToDemo(media->cloud(), phone, [] {
            CameraInfo info;
            return FindCameraInfo(kSdkDevice, &info) && FindCameraInfo(kZrDevice, &info)
                && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
        }));
    }

    // The value of one parameter in each logged request whose target contains `path`.
    QList<qint64> requestedTimes(const QString& path, const QString& key)
    {
        // Walks the cloud's request log in order, so mid(n) of the result gives only the requests
        // after the first n. The key is read from the query after '?'; when the query lacks it,
        // the body is parsed as form data instead. A target without '?' is read whole, and a key
        // found in neither place gives 0.
        QList<qint64> times;
        for (const QJsonValue& entry : media->cloud().requests()) {
            const QJsonObject request = entry.toObject();
            const QString target = request.value("target").toString();
            if (!target.contains(path))
                continue;
            QUrlQuery query(target.mid(target.indexOf('?') + 1));
            if (!query.hasQueryItem(key))
                query = QUrlQuery(request.value("body").toString());
            times.append(query.queryItemValue(key).toLongLong());
        }
        return times;
    }

    // Waits for a status the player reported; with detail, that detail too.
    static bool reported(const PlayerSignalLog& log, int status, const QVariant& detail = QVariant(), int ms = 20000)
    {
        // Polls for up to ms, 20 s unless given; an invalid detail matches any detail, which the
        // SDK gap seek relies on.
        return waitUntil([&] { return log.has(status, detail); }, ms);
    }
    static void settle(int ms)
    {
        // The condition never holds, so this waits the full ms and lets late signals and requests
        // arrive before a check that something did not happen.
        waitUntil([] { return false; }, ms);
    }
    // Whether the player reported playing after its first report of `status`.
    static bool playedAfter(const PlayerSignalLog& log, int status)
    {
        // Starts at the first report of status; if status was never reported, indexOf gives -1 and
        // the loop starts past the end, so the answer is false. For ERROR, the statuses PLAYING,
        // ERROR, PLAYING give true, while PLAYING, ERROR give false.
        const int from = log.indexOf(status);
        for (size_t i = from < 0 ? log.statuses.size() : size_t(from); i < log.statuses.size(); ++i) {
            if (log.statuses[i].status == PLAY_STATUS_PLAYING)
                return true;
        }
        return false;
    }
};

// The detail players attach to a no-recording report, held as an int in a QVariant so it compares
// with reported details.
const QVariant kNoRecording = int(PLAY_APP_CODE_NO_RECORDING);
constexpr qint64 kSdkHourMs = 3600000;
// SDK sections run kSdkSectionMs from the start of each hour, so a time one minute past that lies
// in a gap.
constexpr qint64 kSdkSectionMs = 300000;

TEST_F(VnCorePlaybackTest, SecondPlatformDayStartsBeforeNowAndSeeksWithinItsSections)
{
    // 23:53:20 at UTC+8, ten minutes into the day's last section, which runs past midnight.
    const qint64 lastSectionStart = kRecordsStartMs + 35 * kSlotMs;
    // now is 600,000 ms into the last section, so the expected start now - kLeadMs is 300,000 ms
    // into that same section.
    const qint64 now = lastSectionStart + 600000;
    pinClock(now);
    // Counted first, so only playbacks created by this pick are checked below.
    const int playbacksBefore = requestedTimes("createPlayback", "startTime").size();

    core().setPlaybackDevice(kZrDevice, QStringLiteral("Yard"), 1);
    ASSERT_TRUE(waitUntil([] { return playbackStatus() == PLAY_STATUS_PLAYING; }, 20000)) << playbackStatus();
    EXPECT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
    EXPECT_EQ(core().getPlayingPlaybackDeviceId(), kZrDevice);
    EXPECT_EQ(core().currentStretch().startTime, now - kLeadMs);

    const SpecificRegionList sections = core().getSections();
    // 36 slots with the last clipped: it ends 1,000,000 ms after its start, 440,000 ms short of a
    // full section, and the end is inclusive, hence the -1.
    ASSERT_EQ(sections.size(), 36u);
    EXPECT_EQ(sections.front()->startTime, kRecordsStartMs);
    EXPECT_EQ(sections.back()->endTime, lastSectionStart + 1000000 - 1) << "clipped at the day's end";

    const QList<qint64> starts = requestedTimes("createPlayback", "startTime").mid(playbacksBefore);
    ASSERT_FALSE(starts.isEmpty());
    // Every playback created since the pick, restarts included, must ask for the same start.
    for (qint64 start : starts)
        EXPECT_EQ(start, now - kLeadMs);
    // The calendar asked for is the played day's month, in milliseconds.
    const QList<qint64> calendarStarts = requestedTimes("playback/calendar", "start_time");
    ASSERT_FALSE(calendarStarts.isEmpty());
    // The expected value is the first of the played day's month at midnight UTC+8, in
    // milliseconds.
    EXPECT_EQ(calendarStarts.last(),
        QDateTime(QDate(2023, 11, 1), QTime(0, 0), Qt::OffsetFromUTC, 28800).toMSecsSinceEpoch());

    // Into a recorded section: plays from the chosen moment, the player reports times after it.
    const qint64 inSection = kRecordsStartMs + 20 * kSlotMs + 60000;
    const int playbacksBeforeSeek = requestedTimes("createPlayback", "startTime").size();
    QSignalSpy timeline(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineTime);
    PlayerSignalLog seekLog(core().getPlaybackZrVideoManager());
    core().seekPlaybackVideoTime(inSection, true);
    // The seek sets the stretch before it returns, from the seek time to kLeadMs later.
    EXPECT_EQ(core().currentStretch().startTime, inSection);
    EXPECT_EQ(core().currentStretch().endTime, inSection + kLeadMs);
    // A tick of the play before may come in between on a slow machine; the seek's own is there.
    EXPECT_TRUE(std::any_of(timeline.begin(), timeline.end(), [&](const QList<QVariant>& args) {
        return args.at(0).toLongLong() == inSection;
    })) << "the seek names its time at once";
    ASSERT_TRUE(reported(seekLog, PLAY_STATUS_PLAYING));
    ASSERT_GT(requestedTimes("createPlayback", "startTime").size(), playbacksBeforeSeek);
    // The first playback created after the seek asks for exactly the seek time.
    EXPECT_EQ(requestedTimes("createPlayback", "startTime").at(playbacksBeforeSeek), inSection);
    // Old signals are dropped so only ticks of the new play are checked against the stretch
    // bounds.
    timeline.clear();
    ASSERT_TRUE(waitUntil([&] { return !timeline.isEmpty(); }, 5000));
    for (const QList<QVariant>& args : timeline) {
        EXPECT_GE(args.at(0).toLongLong(), inSection);
        EXPECT_LE(args.at(0).toLongLong(), inSection + kLeadMs);
    }

    // Into the gap after that section: the player stops and tells there is no recording.
    PlayerSignalLog log(core().getPlaybackZrVideoManager());
    // 1,440,000 + 60,000 ms into slot 20 is 25 minutes in, one minute into the six-minute gap.
    const qint64 inGap = kRecordsStartMs + 20 * kSlotMs + kSectionMs + 60000;
    timeline.clear();
    core().seekPlaybackVideoTime(inGap, true);
    // A gap seek must end in an error with the no-recording detail within 5 s, while the first
    // timeline signal still names the gap time.
    ASSERT_TRUE(reported(log, PLAY_STATUS_ERROR, kNoRecording, 5000));
    ASSERT_FALSE(timeline.isEmpty());
    EXPECT_EQ(timeline.first().at(0).toLongLong(), inGap);
    settle(500);
    // After half a second nothing may have played again, and the window is no longer live.
    EXPECT_FALSE(playedAfter(log, PLAY_STATUS_ERROR));
    EXPECT_FALSE(IsLivePlaying(VnCore::kPlaybackWindow));
}

TEST_F(VnCorePlaybackTest, SecondPlatformSeekIntoAGapRightAfterASeekStaysStopped)
{
    pinClock(kRecordsStartMs + 35 * kSlotMs + 600000);
    core().setPlaybackDevice(kZrDevice, QStringLiteral("Yard"), 1);
    ASSERT_TRUE(waitUntil([] { return playbackStatus() == PLAY_STATUS_PLAYING; }, 20000)) << playbackStatus();
    ASSERT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));

    // The second seek comes while the first one's start may still wait for the worker.
    PlayerSignalLog log(core().getPlaybackZrVideoManager());
    // The first seek targets slot 10's section and the second its gap one minute past the
    // section's end. The first one's start may still be queued when the second's stop comes, and
    // it must not play after the error.
    core().seekPlaybackVideoTime(kRecordsStartMs + 10 * kSlotMs + 60000, false);
    core().seekPlaybackVideoTime(kRecordsStartMs + 10 * kSlotMs + kSectionMs + 60000, false);
    ASSERT_TRUE(reported(log, PLAY_STATUS_ERROR, kNoRecording, 5000));
    // 1.5 s is left for a late start to show before checking that none came.
    settle(1500);
    EXPECT_FALSE(playedAfter(log, PLAY_STATUS_ERROR)) << "a start overtook the stop";
    EXPECT_FALSE(IsLivePlaying(VnCore::kPlaybackWindow));
}

TEST_F(VnCorePlaybackTest, SecondPlatformPositionUpdatesStopWhilePausedOrHeldAndComeBack)
{
    pinClock(kRecordsStartMs + 35 * kSlotMs + 600000);
    QSignalSpy timeline(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineTime);
    core().setPlaybackDevice(kZrDevice, QStringLiteral("Yard"), 1);
    ASSERT_TRUE(waitUntil([] { return playbackStatus() == PLAY_STATUS_PLAYING; }, 20000)) << playbackStatus();
    ASSERT_TRUE(waitUntil([&] { return !timeline.isEmpty(); }, 5000));

    // Each case pairs a way of stopping position updates with its way of resuming them.
    struct Case {
        const char* what;
        std::function<void()> stop;
        std::function<void()> resume;
    };
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    const Case cases[] = {
        // The control bar's pause and play buttons say so on the hub.
        { "paused", [&] { emit hub.signalChangeTimeLineGetConnect(false); },
            [&] { emit hub.signalChangeTimeLineGetConnect(true); } },
        // A press on the strip, released without a drag.
        { "held", [] { core().stopPlaybackTimeline(); }, [] { core().resumePlaybackTimeline(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.stop();
        // 400 ms first, so a tick already sent is not counted; then a full second must pass with
        // no update.
        settle(400); // a tick already on its way may still come
        timeline.clear();
        settle(1000);
        EXPECT_TRUE(timeline.isEmpty()) << timeline.size() << " position updates while stopped";
        c.resume();
        // Resuming must bring updates back within 5 s.
        EXPECT_TRUE(waitUntil([&] { return !timeline.isEmpty(); }, 5000));
    }
}

TEST_F(VnCorePlaybackTest, SdkDayStartsAtItsLastShortSectionAndSeeksWithinItsSections)
{
    // Two minutes into a full hour: the section of that hour is shorter than the lead.
    const qint64 hour = 1700002800000;
    // now is 120,000 ms past the hour, so now - kLeadMs falls 180,000 ms before it, in the
    // previous hour's gap; the playback therefore starts at the hour, where the last section
    // begins.
    pinClock(hour + 120000);

    PlayerSignalLog log(core().getPlaybackVideoManager());
    QSignalSpy timeline(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineTime);
    core().setPlaybackDevice(kSdkDevice, QStringLiteral("Gate"), 1);
    ASSERT_TRUE(reported(log, PLAY_STATUS_PLAYING));
    EXPECT_EQ(playbackStatus(), PLAY_STATUS_PLAYING);
    EXPECT_EQ(core().getPlayingPlaybackDeviceId(), kSdkDevice);
    EXPECT_EQ(core().playbackSdkManager()->playbackStartTime(), hour);
    // hour minus 23 hours must lie in a recorded section, so the day's sections reach back that
    // far.
    EXPECT_TRUE(core().playbackSdkManager()->isTimeInRecord(hour - 24 * kSdkHourMs + kSdkHourMs));
    // The stream request for this pick asks for the same start.
    EXPECT_EQ(requestedTimes("/sdk/v1/stream", "start").last(), hour);
    // The play times it reports lie in that section, which ends now.
    ASSERT_TRUE(waitUntil([&] { return !timeline.isEmpty(); }, 10000));
    // Every tick lies between the hour and now, where the growing last section ends.
    for (const QList<QVariant>& args : timeline) {
        EXPECT_GE(args.at(0).toLongLong(), hour);
        EXPECT_LE(args.at(0).toLongLong(), hour + 120000);
    }

    // Into the section of an hour before: plays from there.
    const qint64 inSection = hour - kSdkHourMs + 60000;
    // Earlier statuses are dropped so reported waits for a PLAYING that comes from this seek.
    log.statuses.clear();
    core().seekPlaybackVideoTime(inSection, false);
    // The seek made with false is stored as seekTime(false), while seekTime(true) stays 0.
    EXPECT_EQ(core().getPlaybackVideoManager()->seekTime(false), inSection);
    EXPECT_EQ(core().getPlaybackVideoManager()->seekTime(true), 0);
    // The stream for the new start may be requested after the seek returns, so it is polled.
    ASSERT_TRUE(waitUntil([&] { return requestedTimes("/sdk/v1/stream", "start").last() == inSection; }, 20000));
    ASSERT_TRUE(reported(log, PLAY_STATUS_PLAYING));

    // Into the gap after it: the player stops and reports no recording.
    log.statuses.clear();
    // kSdkSectionMs plus one minute past the previous hour is in its gap; any error detail is
    // accepted here.
    core().seekPlaybackVideoTime(hour - kSdkHourMs + kSdkSectionMs + 60000, true);
    ASSERT_TRUE(reported(log, PLAY_STATUS_ERROR, QVariant(), 5000));
    settle(500);
    EXPECT_FALSE(playedAfter(log, PLAY_STATUS_ERROR));
    // The last stream request is still the one for inSection, so the gap seek asked for no stream.
    EXPECT_EQ(requestedTimes("/sdk/v1/stream", "start").last(), inSection) << "no stream asked for the gap";
}

// The player ends a playback 800 ms before its span ends; the core then ends the
// playback with its recording, so the next recording is not refused.
TEST_F(VnCorePlaybackTest, SdkPlaybackThatRunsToItsSpanEndStopsThroughTheCore)
{
    QTemporaryDir records;
    Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(records.path().toStdString());
    const qint64 hour = 1700002800000;
    pinClock(hour + 120000);
    VideoManagerPlus* player = core().getPlaybackVideoManager();
    PlayerSignalLog log(player);
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    QSignalSpy bar(&hub, &CSignalCtrlMsg::signalRecordStatusChange);
    QSignalSpy saved(&hub, &CSignalCtrlMsg::signalUIOpenAlreadySaveFile);
    // The position stays mid-span until the test moves it to the end.
    std::atomic<qint64> position { hour + 60000 };
    // The player's play time comes from position, which stays mid-span until the test moves it, so
    // the span end is reached on demand rather than by real playing.
    player->setPlayTimeSource([&] { return position.load(); });
    // Picks the SDK device, waits until it plays, starts a recording and waits for the first
    // record report, which must have result 0 and set the global recording flag.
    auto playAndRecord = [&] {
        core().setPlaybackDevice(kSdkDevice, QStringLiteral("Gate"), 1);
        ASSERT_TRUE(reported(log, PLAY_STATUS_PLAYING));
        ASSERT_EQ(core().ScreenRecordPlayBack(true), 0);
        ASSERT_TRUE(waitUntil([&] { return !log.records.empty(); }, 5000));
        EXPECT_EQ(log.records.back().result, 0);
        EXPECT_TRUE(GetGlobalLiveInfo().recording);
    };
    playAndRecord();
    // At least a second is recorded so the file has pictures.
    ASSERT_TRUE(waitUntil([&] { return log.recordSeconds >= 1; }, 5000));

    // 800 ms before the span end is where the player ends a playback; the core must then clear the
    // playing device and finish the recording.
    position = core().playbackSdkManager()->playbackEndTime() - 800;
    ASSERT_TRUE(waitUntil([] { return core().getPlayingPlaybackDeviceId().isEmpty(); }, 5000));
    // The second record report is the stop, with result 0, so the recording was finished rather
    // than cut off.
    ASSERT_TRUE(waitUntil([&] { return log.records.size() == 2; }, 5000));
    EXPECT_FALSE(log.records.back().start);
    EXPECT_EQ(log.records.back().result, 0) << "the recording was finished, not cut off";
    EXPECT_FALSE(GetGlobalLiveInfo().recording);
    settle(300);
    // After 300 ms the player's last status is still FINISHED, so nothing restarted.
    EXPECT_EQ(log.statuses.back().status, PLAY_STATUS_FINISHED);
    // The bar heard the start and the end; the toast names the file, which carries the camera's name.
    ASSERT_GE(bar.size(), 2);
    // The bar's first signal is the start (true); its last is the stop (false) with code 0.
    EXPECT_TRUE(bar.first().at(0).toBool());
    EXPECT_FALSE(bar.last().at(0).toBool());
    EXPECT_EQ(bar.last().at(1).toInt(), 0);
    const QString file = log.records.front().path;
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(GetCameraInfo(kSdkDevice).name.replace(' ', '_') + "-"))
        << file.toStdString();
    // Exactly one saved-file toast, naming the same file the recorder reported.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().at(0).toString(), file);

    log.records.clear();
    log.statuses.clear();
    // With the position mid-span again and the logs emptied, a second play-and-record must
    // succeed, showing the finished recording left nothing that refuses the next one.
    position = hour + 60000;
    playAndRecord();
    core().ScreenRecordPlayBack(false);
    // Restores the player's own play time source for later tests.
    player->setPlayTimeSource(nullptr);
}

// A recording of a second-platform playback goes on while the day's stretches follow each
// other, in one file, and ends when the user stops it or another day is chosen; the bar hears
// each end.
TEST_F(VnCorePlaybackTest, SecondPlatformRecordingGoesOnAcrossStretchesUntilStoppedOrAnotherDay)
{
    QTemporaryDir records;
    Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(records.path().toStdString());
    // 600,000 ms into slot 20's section.
    const qint64 now = kRecordsStartMs + 20 * kSlotMs + 600000;
    pinClock(now);
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    QSignalSpy bar(&hub, &CSignalCtrlMsg::signalRecordStatusChange);
    QSignalSpy saved(&hub, &CSignalCtrlMsg::signalUIOpenAlreadySaveFile);
    core().setPlaybackDevice(kZrDevice, QStringLiteral("Yard"), 1);
    ASSERT_TRUE(waitUntil([] { return playbackStatus() == PLAY_STATUS_PLAYING; }, 20000)) << playbackStatus();
    ASSERT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
    // Each stretch the demo serves holds ten seconds; at 4x two of them pass in a few seconds.
    core().slotChangeVideoSpeedPlayBack(VIDEO_SPEED_QUADRUPLE);

    ASSERT_EQ(core().ScreenRecordPlayBack(true), 0);
    ASSERT_TRUE(waitUntil([&] { return !bar.isEmpty(); }, 5000));
    EXPECT_TRUE(bar.first().at(0).toBool());
    EXPECT_EQ(bar.first().at(1).toInt(), 0);
    // The playback count when recording starts; three more created playbacks mean the recording
    // has run across several stretch changes.
    const int stretches = requestedTimes("createPlayback", "startTime").size();
    auto parts = [&] { return QDir(records.path()).entryList({ "*.part" }, QDir::Files); };
    // Pressed between two stretches, the file starts with the next one's first picture.
    ASSERT_TRUE(waitUntil(
        [&] {
            // Checked on every poll, so a second .part at any moment fails the test.
            EXPECT_LE(parts().size(), 1) << "one file is written all along";
            return requestedTimes("createPlayback", "startTime").size() >= stretches + 3;
        },
        30000));
    EXPECT_EQ(parts().size(), 1);
    // One bar signal only: no stop and restart happened between stretches.
    EXPECT_EQ(bar.size(), 1) << "the recording went on";
    EXPECT_TRUE(GetGlobalLiveInfo().recording);

    ASSERT_EQ(core().ScreenRecordPlayBack(false), 0);
    ASSERT_TRUE(waitUntil([&] { return bar.size() == 2; }, 5000));
    EXPECT_FALSE(bar.last().at(0).toBool());
    EXPECT_EQ(bar.last().at(1).toInt(), 0);
    // After the stop the part has become one .mp4, named from the camera's cached name rather than
    // the "Yard" passed to setPlaybackDevice.
    const QStringList files = QDir(records.path()).entryList({ "*.mp4" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("Front_door-"))) << files.first().toStdString();
    const QString file = QDir(records.path()).filePath(files.first());
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }, 3000));
    EXPECT_EQ(saved.first().at(0).toString(), file);
    // Two whole stretches and parts of two more.
    QString duration;
    // ffprobe prints the duration in seconds; 19 to 41 s fits two whole ten-second stretches and
    // parts of two more, with a second of slack at each end.
    ASSERT_TRUE(vntest::runTool(
        "ffprobe", { "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", file }, &duration));
    EXPECT_GE(duration.trimmed().toDouble(), 19.0);
    EXPECT_LE(duration.trimmed().toDouble(), 41.0);
    // The joined stretches must decode without a single error.
    EXPECT_EQ(vntest::decodeErrors(file).toStdString(), "");
    EXPECT_FALSE(GetGlobalLiveInfo().recording);

    // The day's last recording played to its end ends the recording with it.
    bar.clear();
    PlayerSignalLog log(core().getPlaybackZrVideoManager());
    // dayEnd is the clipped end of the last section; a seek 15 s before it lets the recording
    // start and then run into the day's end.
    const qint64 dayEnd = core().getSections().back()->endTime;
    core().seekPlaybackVideoTime(dayEnd - 15000, true);
    ASSERT_TRUE(reported(log, PLAY_STATUS_PLAYING, QVariant(), 10000));
    ASSERT_EQ(core().ScreenRecordPlayBack(true), 0);
    ASSERT_TRUE(waitUntil([&] { return bar.size() == 1; }, 5000));
    // At the day's end the player finishes with the no-recording detail, and the bar must then
    // hear the recording end with code 0, leaving no .part.
    ASSERT_TRUE(reported(log, PLAY_STATUS_FINISHED, kNoRecording, 15000));
    ASSERT_TRUE(waitUntil([&] { return bar.size() == 2; }, 10000));
    EXPECT_FALSE(bar.last().at(0).toBool());
    EXPECT_EQ(bar.last().at(1).toInt(), 0);
    EXPECT_FALSE(GetGlobalLiveInfo().recording);
    EXPECT_TRUE(parts().isEmpty());

    // Another day ends a recording at once, before the new day plays.
    bar.clear();
    // Back to a recorded time and a new recording; choosing the previous day, 86,400,000 ms
    // earlier, must end that recording and leave no part.
    core().seekPlaybackVideoTime(now, true);
    ASSERT_TRUE(waitUntil([] { return playbackStatus() == PLAY_STATUS_PLAYING; }, 20000));
    ASSERT_EQ(core().ScreenRecordPlayBack(true), 0);
    ASSERT_TRUE(waitUntil([&] { return bar.size() == 1; }, 5000));
    core().SetCurrentPlaybackDate(kZrDevice, QDateTime::fromMSecsSinceEpoch(now - 86400000), 1);
    ASSERT_TRUE(waitUntil([&] { return bar.size() == 2; }, 10000));
    EXPECT_FALSE(bar.last().at(0).toBool());
    EXPECT_FALSE(GetGlobalLiveInfo().recording);
    EXPECT_TRUE(parts().isEmpty());
}

// The next stretch cannot be played while the playback is recorded (the cloud refuses its
// address): the recording ends with the playback, shown as ended, and its file plays to its end.
TEST_F(VnCorePlaybackTest, SecondPlatformPlaybackThatFailsWhileRecordingEndsTheRecording)
{
    QTemporaryDir records;
    Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(records.path().toStdString());
    pinClock(kRecordsStartMs + 20 * kSlotMs + 600000);
    QSignalSpy bar(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalRecordStatusChange);
    core().setPlaybackDevice(kZrDevice, QStringLiteral("Yard"), 1);
    ASSERT_TRUE(waitUntil([] { return playbackStatus() == PLAY_STATUS_PLAYING; }, 20000)) << playbackStatus();
    ASSERT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
    PlayerSignalLog log(core().getPlaybackZrVideoManager());
    ASSERT_EQ(core().ScreenRecordPlayBack(true), 0);
    ASSERT_TRUE(waitUntil([&] { return !bar.isEmpty(); }, 5000));
    ASSERT_EQ(bar.first().at(1).toInt(), 0);
    // Speed is raised after recording starts so stretch ends come sooner.
    core().slotChangeVideoSpeedPlayBack(VIDEO_SPEED_QUADRUPLE);
    // Pictures in the file first: a recording that got none keeps no file.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QFileInfo& part : QDir(records.path()).entryInfoList({ "*.part" }, QDir::Files))
                if (part.size() > 20000)
                    return true;
            return false;
        },
        10000));
    // From here createPlayback answers HTTP 500, so the next stretch cannot start.
    ASSERT_TRUE(media->cloud().queueCode(QStringLiteral("/api/camera/playback/createPlayback"), 500, 20));

    // The player reports PLAYBACK_FAILED, and within 3 s after that the bar must hear the
    // recording end.
    ASSERT_TRUE(reported(log, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PLAYBACK_FAILED), 20000));
    ASSERT_TRUE(waitUntil([&] { return bar.size() == 2; }, 3000)) << "the recording went on after the playback failed";
    EXPECT_FALSE(bar.last().at(0).toBool());
    EXPECT_FALSE(GetGlobalLiveInfo().recording);
    // No part is left, and the single mp4 decodes without errors.
    EXPECT_TRUE(QDir(records.path()).entryList({ "*.part" }, QDir::Files).isEmpty());
    const QStringList files = QDir(records.path()).entryList({ "*.mp4" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(vntest::decodeErrors(QDir(records.path()).filePath(files.first())).toStdString(), "");
    // Clears the queued failures so later tests get normal answers.
    media->cloud().resetControl();
}

// A day without recorded sections, per device kind and storage: the window says there is no recording.
TEST_F(VnCorePlaybackTest, DayWithoutSectionsReportsNoRecording)
{
    struct Case {
        QString device;
        qint64 now;
        int storage;
        int status;
    };
    // Two second-platform days, one three days before the records and one with storage 2, and an
    // SDK device with storage 2; each must report its row's status with the no-recording detail.
    const Case cases[] = {
        { kZrDevice, kRecordsStartMs - 3 * PlaybackTimeline::kDayMs, 1, PLAY_STATUS_ERROR },
        { kZrDevice, kRecordsStartMs + 600000, 2, PLAY_STATUS_ERROR },
        // The demo's SDK devices keep no recordings on their cards.
        { kSdkDevice, 1700002800000 + 120000, 2, PLAY_STATUS_NO_RECORDING },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.device + " storage " + QString::number(c.storage)).toStdString());
        // Each row stops the previous playback and waits for the pool before pinning its own
        // clock, so no earlier task sees the new time.
        core().StopPlayback();
        ASSERT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
        pinClock(c.now);
        const bool sdk = c.device == kSdkDevice;
        PlayerSignalLog log(sdk ? static_cast<VideoMgrBase*>(core().getPlaybackVideoManager())
                                : static_cast<VideoMgrBase*>(core().getPlaybackZrVideoManager()));
        const int playbacksBefore = requestedTimes("createPlayback", "startTime").size();
        core().setPlaybackDevice(c.device, QStringLiteral("Cam"), c.storage);
        EXPECT_TRUE(reported(log, c.status, kNoRecording));
        EXPECT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
        settle(300);
        // No row may play, create a playback or keep any section.
        EXPECT_FALSE(log.has(PLAY_STATUS_PLAYING));
        EXPECT_EQ(requestedTimes("createPlayback", "startTime").size(), playbacksBefore);
        EXPECT_TRUE(core().getSections().empty());
    }
}

const QVariant kPlaybackFailed = int(PLAY_APP_CODE_PLAYBACK_FAILED);

// A sections request that fails or is malformed, on either platform, is a
// failure the cell tells as one: never "no recording", nothing played, and
// choosing the camera again asks again. Only a well-formed empty list is an
// empty day.
TEST_F(VnCorePlaybackTest, FailedSectionsAreToldAsAFailureAndChoosingTheCameraAgainAsksAgain)
{
    const QString sdkPath = QStringLiteral("/sdk/v1/sections");
    const QString zrPath = QStringLiteral("/api/camera/playback/getLiveChannel");
    // Rows lacking their start: the SDK one has only id and end, the second-platform one only
    // end_time.
    const QJsonArray sdkNoTimes { QJsonObject { { "id", 7 }, { "end", 1700000000000.0 } } };
    const QJsonArray zrNoTimes { QJsonObject { { "end_time", 1700043200 } } };
    struct Case {
        const char* what;
        QString device;
        QJsonObject reply;
        bool failure;
    };
    // failure marks replies that must be told as a failure; only the two well-formed empty lists
    // are false.
    const Case cases[] = {
        { "SDK HTTP 500", kSdkDevice, { { "path", sdkPath }, { "httpStatus", 500 } }, true },
        { "SDK refused", kSdkDevice, { { "path", sdkPath }, { "code", 40300 } }, true },
        { "SDK data an array", kSdkDevice, { { "path", sdkPath }, { "data", QJsonArray() } }, true },
        { "SDK not JSON", kSdkDevice, { { "path", sdkPath }, { "body", "busy" } }, true },
        { "SDK rows without a start", kSdkDevice,
            { { "path", sdkPath }, { "data", QJsonObject { { "sections", sdkNoTimes }, { "events", QJsonArray() } } } },
            true },
        { "SDK empty list", kSdkDevice,
            { { "path", sdkPath },
                { "data", QJsonObject { { "sections", QJsonArray() }, { "events", QJsonArray() } } } },
            false },
        { "second platform HTTP 500", kZrDevice, { { "path", zrPath }, { "httpStatus", 500 } }, true },
        { "second platform error code", kZrDevice, { { "path", zrPath }, { "code", 500001 } }, true },
        { "second platform data an object", kZrDevice, { { "path", zrPath }, { "data", QJsonObject() } }, true },
        { "second platform data missing", kZrDevice, { { "path", zrPath } }, true },
        { "second platform rows without a start", kZrDevice, { { "path", zrPath }, { "data", zrNoTimes } }, true },
        { "second platform empty list", kZrDevice, { { "path", zrPath }, { "data", QJsonArray() } }, false },
    };
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core().StopPlayback();
        ASSERT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
        // What the last case's replay still reports or asks for lands before this case looks.
        settle(1000);
        // SDK rows use two minutes past the SDK hour and second-platform rows ten minutes into the
        // last section, the same instants the other tests play at.
        pinClock(c.device == kSdkDevice ? 1700002800000 + 120000 : kRecordsStartMs + 35 * kSlotMs + 600000);
        const bool sdk = c.device == kSdkDevice;
        PlayerSignalLog log(sdk ? static_cast<VideoMgrBase*>(core().getPlaybackVideoManager())
                                : static_cast<VideoMgrBase*>(core().getPlaybackZrVideoManager()));
        QSignalSpy failed(&hub, &CSignalCtrlMsg::signalSectionListFailed);
        const int playbacksBefore = requestedTimes("createPlayback", "startTime").size();
        // The reply is queued for the next sections request; the second pick below relies on a
        // later request getting the normal answer.
        ASSERT_TRUE(media->cloud().queueReply(c.reply));

        core().setPlaybackDevice(c.device, QStringLiteral("Cam"), 1);
        // A failure shows FURTHER_ERROR with the playback-failed detail, and an empty day shows
        // NO_RECORDING with the no-recording detail.
        if (c.failure) {
            EXPECT_TRUE(reported(log, PLAY_STATUS_FURTHER_ERROR, kPlaybackFailed));
        } else {
            EXPECT_TRUE(reported(log, PLAY_STATUS_NO_RECORDING, kNoRecording));
        }
        EXPECT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
        settle(300);
        // Exactly one signalSectionListFailed for a failure and none for an empty day; a failure
        // may never carry the no-recording detail.
        EXPECT_EQ(failed.size(), c.failure ? 1 : 0);
        const bool toldNoRecording = std::any_of(
            log.statuses.begin(), log.statuses.end(), [](const auto& s) { return s.detail == kNoRecording; });
        EXPECT_EQ(toldNoRecording, !c.failure);
        EXPECT_FALSE(log.has(PLAY_STATUS_PLAYING));
        EXPECT_EQ(requestedTimes("createPlayback", "startTime").size(), playbacksBefore);
        EXPECT_TRUE(core().getSections().empty());
        if (!c.failure)
            continue;

        // The cloud answers again: choosing the same camera asks again and plays.
        core().setPlaybackDevice(c.device, QStringLiteral("Cam"), 1);
        EXPECT_TRUE(reported(log, PLAY_STATUS_PLAYING)) << "choosing the camera again asked again";
    }
}

// A failed event list (rows that all lack their times too) leaves the day's sections on the strip
// and says that the marks are missing.
TEST_F(VnCorePlaybackTest, FailedEventsLeaveTheSectionsAndSaySo)
{
    // Each row breaks only the event list: an HTTP 500, data of the wrong type, or rows that lack
    // a start, an end or both; the SDK rows keep one valid section.
    const struct {
        const char* what;
        QString device;
        QJsonObject reply;
    } cases[] = {
        { "second platform HTTP 500", kZrDevice,
            { { "path", "/api/camera/tessaline/v3/bi/get_event_list" }, { "httpStatus", 500 } } },
        { "second platform data an object", kZrDevice,
            { { "path", "/api/camera/tessaline/v3/bi/get_event_list" }, { "data", QJsonObject() } } },
        { "second platform rows without their times", kZrDevice,
            { { "path", "/api/camera/tessaline/v3/bi/get_event_list" },
                { "data",
                    QJsonArray { QJsonObject { { "data", QJsonObject() } },
                        QJsonObject { { "data", QJsonObject { { "event_start", 1700000000 } } } },
                        QJsonObject { { "data", QJsonObject { { "event_end", 1700000060 } } } } } } } },
        { "SDK event rows without their times", kSdkDevice,
            { { "path", "/sdk/v1/sections" },
                { "data",
                    QJsonObject { { "sections",
                                      QJsonArray { QJsonObject { { "id", 1 }, { "start", 1700000000000.0 },
                                          { "end", 1700000300000.0 } } } },
                        { "events",
                            QJsonArray { QJsonObject { { "eventId", "e1" } },
                                QJsonObject { { "eventId", "e2" }, { "start", 1700000010000.0 } },
                                QJsonObject { { "eventId", "e3" }, { "end", 1700000020000.0 } } } } } } } },
        { "SDK events an object", kSdkDevice,
            { { "path", "/sdk/v1/sections" },
                { "data",
                    QJsonObject { { "sections",
                                      QJsonArray { QJsonObject { { "id", 1 }, { "start", 1700000000000.0 },
                                          { "end", 1700000300000.0 } } } },
                        { "events", QJsonObject() } } } } },
    };
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core().StopPlayback();
        ASSERT_TRUE(waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000));
        pinClock(c.device == kSdkDevice ? 1700002800000 + 120000 : kRecordsStartMs + 35 * kSlotMs + 600000);
        QSignalSpy marks(&hub, &CSignalCtrlMsg::signalEventMarksFailed);
        QSignalSpy failed(&hub, &CSignalCtrlMsg::signalSectionListFailed);
        ASSERT_TRUE(media->cloud().queueReply(c.reply));
        core().setPlaybackDevice(c.device, QStringLiteral("Cam"), 1);
        // The playback still plays from the sections.
        EXPECT_TRUE(waitUntil([] { return playbackStatus() == PLAY_STATUS_PLAYING; }, 20000)) << playbackStatus();
        // The marks signal may come before or after this line, so one already caught counts as
        // well as one waited for.
        EXPECT_TRUE(marks.size() == 1 || marks.wait(5000));
        EXPECT_TRUE(failed.isEmpty());
        // SDK sections are read from the SDK manager, second-platform ones from the core.
        EXPECT_FALSE((c.device == kSdkDevice ? core().playbackSdkManager()->getSections() : core().getSections())
                         .empty());
    }
}

TEST_F(VnCorePlaybackTest, EventListWindowPlaysOneSdkEventAndStops)
{
    core().attachEventListWindow(&window);
    const qint64 eventStart = 1700002800000 + 30000;
    PlayerSignalLog log(core().getEventListVideoManager());
    // A 3,000 ms event 30 s past the SDK hour; the stream must start at the event's start, and the
    // player must finish on its own after PLAYING.
    core().AttachEventListDevice(kSdkDevice, eventStart, eventStart + 3000);
    ASSERT_TRUE(reported(log, PLAY_STATUS_PLAYING));
    EXPECT_EQ(requestedTimes("/sdk/v1/stream", "start").last(), eventStart);
    ASSERT_TRUE(reported(log, PLAY_STATUS_FINISHED));
    EXPECT_GT(log.indexOf(PLAY_STATUS_FINISHED), log.indexOf(PLAY_STATUS_PLAYING));
    settle(500);
    // Half a second later the last status is still FINISHED.
    EXPECT_EQ(log.statuses.back().status, PLAY_STATUS_FINISHED) << "nothing plays on after the event";
}

TEST_F(VnCorePlaybackTest, EventListWindowPlaysOneSecondPlatformEventAndStops)
{
    core().attachEventListZrWindow(&window);
    const qint64 eventStart = kRecordsStartMs + 4 * kSlotMs + 30000;
    PlayerSignalLog log(core().getEventListZrVideoManager());
    const int playbacksBefore = requestedTimes("createPlayback", "startTime").size();
    core().AttachZrEventListDevice(kZrDevice, eventStart, eventStart + 3000, QString());
    ASSERT_TRUE(reported(log, PLAY_STATUS_PLAYING));
    ASSERT_GT(requestedTimes("createPlayback", "startTime").size(), playbacksBefore);
    // The created playback asks for exactly the event's bounds.
    EXPECT_EQ(requestedTimes("createPlayback", "startTime").last(), eventStart);
    EXPECT_EQ(requestedTimes("createPlayback", "endTime").last(), eventStart + 3000);
    // The second-platform player ends with FINISHED and the no-recording detail.
    ASSERT_TRUE(reported(log, PLAY_STATUS_FINISHED, kNoRecording));
    settle(500);
    EXPECT_EQ(log.statuses.back().status, PLAY_STATUS_FINISHED) << "nothing plays on after the event";
    core().stopEventListZrVideo();
}

// An event clip whose address answers text is no clip, though FFmpeg takes the text for sound:
// the window tells that it got no video stream ("播放失败，无法获取视频流"), never that it finished.
TEST_F(VnCorePlaybackTest, AnEventClipOfTextIsAPlaybackFailureOnBothPlatforms)
{
    // Text that FFmpeg takes for AMR sound: that format's mark, then lines that read as its frames.
    QString text = QStringLiteral("#!AMR\n");
    // Repeated until the text holds at least 1 << 20 (1,048,576) characters.
    while (text.size() < (1 << 20))
        text += QStringLiteral("<This address answers text only\n");
    core().attachEventListWindow(&window);
    core().attachEventListZrWindow(&window);
    const qint64 sdkEvent = 1700002800000 + 30000;
    const qint64 zrEvent = kRecordsStartMs + 4 * kSlotMs + 30000;
    // Each row pairs a player, the call that starts its event and the clip address that answers
    // the text.
    const struct {
        const char* what;
        VideoMgrBase* player;
        std::function<void()> play;
        QString clip;
    } cases[] = {
        { "SDK", core().getEventListVideoManager(),
            [&] { core().AttachEventListDevice(kSdkDevice, sdkEvent, sdkEvent + 3000); },
            "/media/files/" + kSdkDevice + ".mp4" },
        { "second platform", core().getEventListZrVideoManager(),
            [&] { core().AttachZrEventListDevice(kZrDevice, zrEvent, zrEvent + 3000, QString()); },
            "/media/files/" + kZrDevice + ".mp4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every address the player tries, its restarts included, answers the text.
        ASSERT_TRUE(media->cloud().queueReply(QJsonObject { { "path", c.clip }, { "body", text }, { "times", 20 } }));
        PlayerSignalLog log(c.player);
        c.play();
        // 30 s allows for the restarts; the end must be PREVIEW_FAILED, never PLAYING or FINISHED.
        EXPECT_TRUE(reported(log, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED), 30000));
        EXPECT_FALSE(log.has(PLAY_STATUS_PLAYING));
        EXPECT_FALSE(log.has(PLAY_STATUS_FINISHED));
        // Clears the queued text so the next row and later tests get normal answers.
        media->cloud().resetControl();
    }
    core().stopEventListZrVideo();
}

} // namespace
