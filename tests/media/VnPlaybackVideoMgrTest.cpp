// The playback page's timeline manager: the day it builds from a library
// answer that arrives on another thread, and moves of a second-platform playback.
#include "media/VnPlaybackVideoMgr.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/PlayAppCode.h"
#include "media/PlaybackTimeline.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <thread>

namespace {

// One minute in milliseconds, so `10 * kMin` is 600000 ms and `at()` can step through a day by
// whole minutes.
constexpr qint64 kMin = 60000;

// Milliseconds of hh:mm on 2024-05-02 at UTC+8 (the players' device offset), whatever the local zone.
qint64 at(int h, int m)
{
    // Midnight is built at a fixed offset rather than in local time, so the day's bounds do not
    // move between machines; minutes are then added, so at(9, 5) is midnight plus 545 * 60000 =
    // 32700000 ms, and at(24, 0) is the next midnight.
    return QDateTime(QDate(2024, 5, 2), QTime(0, 0), Qt::OffsetFromUTC, PlaybackTimeline::kZrUtcOffsetSecs)
               .toMSecsSinceEpoch()
        + (h * 60 + m) * kMin;
}

// Every test drives the same process-wide singletons, so SetUp and TearDown put the clock, the
// current device and the camera cache back to a known state around each test.
class VnPlaybackVideoMgrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QSignalSpy can record only arguments whose types are registered, and the answer's signal
        // carries section lists from another thread, so these registrations must come before any
        // spy or cross-thread emit.
        qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
        qRegisterMetaType<VnInt64>("VnInt64");
        qRegisterMetaType<SpecificRegionList>("SpecificRegionList");
    }
    void SetUp() override
    {
        // Pins the manager's notion of now to 20:00 of the test day, so results that depend on the
        // clock are the same from run to run.
        manager().setClock([] { return at(20, 0); });
    }
    void TearDown() override
    {
        // Clearing the clock, the current device and the camera cache stops a device chosen in one
        // test from picking the player kind in the next.
        manager().setClock(nullptr);
        core().setCurrentDevice(QString());
        ClearCameraInfo();
    }
    // These singletons live for the whole run, so a section list, region or player state left by
    // one test is still there in the next.
    static VnPlaybackVideoMgr& manager() { return Base::CSingleton<VnPlaybackVideoMgr>::Instance(); }
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    static CSignalCtrlMsg& hub() { return Base::CSingleton<CSignalCtrlMsg>::Instance(); }

    // The library answers on its own thread; the day is built on the GUI thread.
    static void answer(const SectionList& sections, const EventList& events)
    {
        // The spy is made before the thread starts, so a finish signal emitted early is still
        // caught.
        QSignalSpy finished(&hub(), &CSignalCtrlMsg::signalGetSectionAndEventListFinish);
        // The emit runs on a plain std::thread, as the library's would, so the join only means the
        // signal has been sent; the day itself is built later, when wait() spins the GUI thread's
        // event loop.
        std::thread library([&] { emit manager().signalOnTimeline(sections, events); });
        library.join();
        // Gives the GUI thread up to three seconds to build the day and report it.
        ASSERT_TRUE(finished.wait(3000));
        // The seek it queued reports on its own; let it finish before the next spy starts.
        manager().getVideoManager()->getCommandPool()->waitForDone();
    }
    static void selectDevice(const QString& id, int factoryType)
    {
        // factoryType picks which of the manager's two players serves the device; these tests use
        // 3 for the second-platform kind and 0 for the SDK kind.
        CameraInfo info;
        info.deviceId = id;
        info.factoryType = factoryType;
        SetCameraInfo(id, info);
        core().setCurrentDevice(id);
    }
};

TEST_F(VnPlaybackVideoMgrTest, DayIsSortedAndClippedToTheDeviceDay)
{
    EventList events(1);
    events[0].eventId = "ev-1";
    events[0].alarmType = 3;
    events[0].startTime = at(9, 5);
    // Sections arrive out of order: id 2 at 10:00, id 1 starting ten minutes before midnight, and
    // id 3 running thirty minutes past the next midnight. The day must come back sorted by start,
    // with id 1 cut to at(0, 0) and id 3 cut to at(24, 0) - 1, the day's last millisecond.
    answer({ { 2, at(10, 0), at(10, 10) }, { 1, at(0, 0) - 10 * kMin, at(0, 20) }, { 3, at(23, 50), at(24, 30) } },
        events);
    const SpecificRegionList day = manager().getSections();
    ASSERT_EQ(day.size(), 3u);
    EXPECT_EQ(day[0]->sectionId, 1);
    EXPECT_EQ(day[0]->startTime, at(0, 0)) << "yesterday's part is cut off";
    EXPECT_EQ(day[1]->sectionId, 2);
    EXPECT_EQ(day[2]->endTime, at(24, 0) - 1) << "ends inside the day";
    ASSERT_EQ(manager().getEvents().size(), 1u);
    EXPECT_EQ(manager().getEvents()[0]->eventId, "ev-1");
    // The event's alarmType becomes the region's eventType unchanged: 3 in, 3 out.
    EXPECT_EQ(manager().getEvents()[0]->eventType, 3);
}

TEST_F(VnPlaybackVideoMgrTest, EmptyDayReportsNoRecordingAndMovesTheStripToTheDay)
{
    // Both spies are made before answer(), because the empty day reports while it is being built.
    QSignalSpy status(manager().getVideoManager(), &VideoMgrBase::signal_PlayStatusChanged);
    QSignalSpy date(&hub(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineDate);
    answer({}, {});
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status[0].at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_ERROR);
    EXPECT_EQ(status[0].at(1).toInt(), int(PLAY_APP_CODE_NO_RECORDING));
    ASSERT_EQ(date.size(), 1);
    // With no sections, the date strip still moves, to the device day's midnight, at(0, 0).
    EXPECT_EQ(date[0].at(0).value<VnInt64>(), at(0, 0));
    EXPECT_TRUE(manager().getSections().empty());
}

TEST_F(VnPlaybackVideoMgrTest, MoveOfASecondPlatformPlaybackPlaysTheChosenStretch)
{
    selectDevice("zr-1", 3);
    answer({ { 1, at(8, 0), at(8, 10) }, { 2, at(9, 0), at(9, 20) } }, {});
    // The spy starts after answer(), so status from building the day is not counted, and it
    // listens only to the second-platform player.
    QSignalSpy status(manager().getZrVideoManager(), &VideoMgrBase::signal_PlayStatusChanged);

    struct Case {
        qint64 time;
        qint64 start;
        qint64 end;
    };
    // Each move plays a stretch of at most five minutes: at 8:03, inside 8:00–8:10, it plays
    // 8:03–8:08; at 8:30, in the gap, it plays from the next start, 9:00–9:05; at 10:00, after
    // both sections, it also plays 9:00–9:05.
    const Case cases[] = {
        { at(8, 3), at(8, 3), at(8, 8) }, // inside: five minutes from there
        { at(8, 30), at(9, 0), at(9, 5) }, // in the gap: the next section's start
        { at(10, 0), at(9, 0), at(9, 5) }, // after the last: the walk stops at the gap before it
    };
    for (const Case& c : cases) {
        status.clear();
        manager().SetCurrentPlaybackTime(c.time, false);
        // The requested time is kept as asked even when the region starts elsewhere, as with 8:30
        // against 9:00.
        EXPECT_EQ(manager().currentPlaybackTime(), c.time);
        EXPECT_EQ(manager().currentRegion().startTime, c.start) << c.time;
        EXPECT_EQ(manager().currentRegion().endTime, c.end) << c.time;
        ASSERT_FALSE(status.isEmpty());
        EXPECT_EQ(status[0].at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_LOADING);
    }
}

TEST_F(VnPlaybackVideoMgrTest, MoveWithoutSectionsOrOfAnSdkDeviceStartsNothing)
{
    selectDevice("zr-1", 3);
    answer({}, {});
    QSignalSpy status(manager().getZrVideoManager(), &VideoMgrBase::signal_PlayStatusChanged);
    manager().SetCurrentPlaybackTime(at(9, 0), false);
    // With no sections, a move reports exactly one status, an error with the no-recording code,
    // and starts no loading.
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0].at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_ERROR);
    EXPECT_EQ(status[0].at(1).toInt(), int(PLAY_APP_CODE_NO_RECORDING));

    selectDevice("sdk-1", 0);
    answer({ { 1, at(8, 0), at(8, 10) } }, {});
    status.clear();
    // For an SDK device a move only records the time: the region is compared with the one before,
    // and the second-platform player must stay silent.
    const SPECIFIC_REGION before = manager().currentRegion();
    manager().SetCurrentPlaybackTime(at(8, 5), true);
    EXPECT_EQ(manager().currentPlaybackTime(), at(8, 5));
    EXPECT_EQ(manager().currentRegion().startTime, before.startTime);
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(VnPlaybackVideoMgrTest, ModeToLiveShowsLoadingStopsTheSdkPlayerAndAnnouncesTheChange)
{
    selectDevice("zr-1", 3);
    QSignalSpy zrStatus(manager().getZrVideoManager(), &VideoMgrBase::signal_PlayStatusChanged);
    QSignalSpy sdkStatus(manager().getVideoManager(), &VideoMgrBase::signal_PlayStatusChanged);
    QSignalSpy changed(&hub(), &CSignalCtrlMsg::signalVideoInfoChange);
    manager().ModeToLive("zr-1", at(9, 0));
    ASSERT_EQ(zrStatus.size(), 1);
    EXPECT_EQ(zrStatus[0].at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_LOADING);
    ASSERT_FALSE(sdkStatus.isEmpty());
    // Only the SDK player's last status is checked, because it may pass through others before it
    // reports stopped.
    EXPECT_EQ(sdkStatus.last().at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_STOPPED);
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(VnPlaybackVideoMgrTest, PlayStateChangePausesAndResumesThePlayerOfTheSelectedKind)
{
    selectDevice("zr-1", 3);
    // The second-platform player is paused and resumed through its internal signals, so those, not
    // status changes, are counted.
    QSignalSpy paused(manager().getZrVideoManager(), &VideoMgrBase::signalPausePlayInternal);
    QSignalSpy resumed(manager().getZrVideoManager(), &VideoMgrBase::signalResumePlayInternal);
    manager().PlayStateChange(false);
    manager().PlayStateChange(true);
    EXPECT_EQ(paused.size(), 1);
    EXPECT_EQ(resumed.size(), 1);

    selectDevice("sdk-1", 0);
    VideoManagerPlus* player = manager().getVideoManager();
    QSignalSpy status(player, &VideoMgrBase::signal_PlayStatusChanged);
    manager().PlayStateChange(false);
    // The SDK player runs pause and resume as commands in its pool; waiting after each one makes
    // the two statuses arrive in call order before the count is read.
    player->getCommandPool()->waitForDone();
    manager().PlayStateChange(true);
    player->getCommandPool()->waitForDone();
    player->stopGetTimeline();
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status[0].at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_PAUSED);
    EXPECT_EQ(status[1].at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_PLAYING);
    // The second-platform spy still shows only the first pause, so the SDK-device calls reached
    // only the SDK player.
    EXPECT_EQ(paused.size(), 1) << "the other kind's player is left alone";
}

} // namespace

// The manager's spare players keep a record of their own: stopping them leaves the playback window's.
TEST_F(VnPlaybackVideoMgrTest, StoppingTheSparePlayersLeavesThePlaybackWindowsRecord)
{
    // Sets the record the two stops must leave untouched; the removal at the end keeps it out of
    // later tests.
    SetLiveDeviceId(VnCore::kPlaybackWindow, QStringLiteral("sdk-1"));
    manager().getVideoManager()->Stop();
    manager().getZrVideoManager()->stop();
    EXPECT_EQ(GetVideoLiveDeviceId(VnCore::kPlaybackWindow), QStringLiteral("sdk-1"));
    RemoveVideoLiveInfo(VnCore::kPlaybackWindow);
}
