/*
 * Exercises the global registry of per-window live records: lazy creation through
 * GetVideoLiveInfo, setters that only touch records that already exist, device lookups across
 * windows, removal that leaves shared pointers in a stopped state, play-status rules that depend
 * on the view mode and playback marks, and concurrent writes. The registry and every holder of a
 * VideoLiveInfoPtr see the same record object, which the removal and threading tests rely on. Each
 * test starts and ends from the same reset state, so records and global flags from one test never
 * reach the next.
 */
#include "media/VideoLiveInfo.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class VideoLiveInfoTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Runs from both SetUp and TearDown. The view mode is put back to 0 before the flag call, so
    // that call runs in live view, where a zero flag on any window also drops the global mark.
    static void reset()
    {
        ClearVideoLiveInfos();
        SetVideoViewMode(0);
        SetLivePlaybackFlag(0, 0); // clears the global mark in live view
        SetGlobalPlaybackState(0);
        SetGlobalPlaybackDeviceId(QString());
    }
};

// A first lookup of window 7 makes a record with fixed defaults; a second lookup returns the same
// pointer, so the registry still holds one entry.
TEST_F(VideoLiveInfoTest, GetCreatesOneDefaultRecordPerWindow)
{
    VideoLiveInfoPtr info = GetVideoLiveInfo(7);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->volume, 50);
    EXPECT_TRUE(info->muted);
    EXPECT_EQ(info->speed, 2);
    EXPECT_EQ(info->timelineType, 1);
    EXPECT_EQ(info->windowIndex, 7); // the players find their window's record by it
    EXPECT_EQ(info->reservedValue, 1);
    EXPECT_FALSE(info->playing);
    EXPECT_EQ(GetVideoLiveInfo(7), info);
    EXPECT_EQ(GetAllVideoLiveInfos().size(), 1u);
}

// Every setter on a window with no record is a no-op and none creates one; the getters then fall
// back to false, 0 and an empty id.
TEST_F(VideoLiveInfoTest, SettersWithoutARecordCreateNothing)
{
    SetLivePlayState(4, true);
    SetLiveRecordState(4, true);
    SetLiveTalkState(4, true);
    SetVideoLiveVolume(4, 80);
    SetLivePlaybackSpeed(4, 4);
    SetLiveTimelineType(4, 0);
    SetLivePlayStatus(4, 3);
    SetLivePlaybackFlag(4, 1);
    EXPECT_TRUE(GetAllVideoLiveInfos().empty());
    EXPECT_FALSE(IsLivePlaying(4));
    EXPECT_EQ(GetLivePlayState(4), 0);
    EXPECT_EQ(GetVideoLiveDeviceId(4), QString());
}

// SetLiveDeviceId, unlike the other setters, creates the record. FindVideoLiveWindow writes the
// first matching window even when it returns false, and its result is whether that window is
// playing.
TEST_F(VideoLiveInfoTest, FindReportsTheFirstWindowShowingTheDevice)
{
    SetLiveDeviceId(3, "A");
    EXPECT_EQ(GetVideoLiveInfo(3)->windowIndex, 3);
    int window = -99;
    EXPECT_FALSE(FindVideoLiveWindow("A", &window));
    EXPECT_EQ(window, 3);
    SetLivePlayState(3, true);
    EXPECT_TRUE(FindVideoLiveWindow("A", &window));

    SetLiveDeviceId(9, "A");
    // -2 is added last but sorts before 3 and 9, so it is the window the lookups report from here
    // on.
    SetLiveDeviceId(-2, "A");
    SetLivePlayState(-2, false);
    EXPECT_FALSE(FindVideoLiveWindow("A", &window)); // -2 comes first and is not playing
    EXPECT_EQ(window, -2);

    window = 42;
    // A device no window shows leaves the out value as it was.
    EXPECT_FALSE(FindVideoLiveWindow("B", &window));
    EXPECT_EQ(window, 42);
    // FindVideoLiveWindowIndex returns true for any match, whether or not that window plays.
    EXPECT_TRUE(FindVideoLiveWindowIndex("A", &window));
    EXPECT_EQ(window, -2);

    SetLiveRecordState(9, true);
    EXPECT_FALSE(IsDeviceRecording("A")); // the first record with A does not record
    SetLiveRecordState(-2, true);
    EXPECT_TRUE(IsDeviceRecording("A"));
}

// Removal resets the flags on the object itself, so code still holding the pointer sees it stopped
// and muted, and the registry no longer reports a device for the window.
TEST_F(VideoLiveInfoTest, RemovedRecordLooksStoppedToItsHolders)
{
    SetLiveDeviceId(3, "A");
    VideoLiveInfoPtr held = GetVideoLiveInfo(3);
    SetLivePlayState(3, true);
    SetLiveRecordState(3, true);
    SetLiveTalkState(3, true);
    SetLiveReservedFlag1(3, true);
    // Unmuted here so the check after removal shows that removal sets muted back to true.
    held->muted = false;
    RemoveVideoLiveInfo(3);
    EXPECT_FALSE(held->playing);
    EXPECT_FALSE(held->recording);
    EXPECT_FALSE(held->talking);
    EXPECT_FALSE(held->reservedFlag1);
    EXPECT_TRUE(held->muted);
    EXPECT_EQ(GetVideoLiveDeviceId(3), QString());
    EXPECT_FALSE(IsAnyLivePlaying());
}

// Windows 5 and -1 stand for a grid cell and the playback page; view mode 0 and 1 follow different
// rules, and any other mode ignores status changes.
TEST_F(VideoLiveInfoTest, PlayStatusFollowsTheViewModeAndMarks)
{
    SetLiveDeviceId(5, "A");
    SetLiveDeviceId(-1, "P");

    // Live view: a window marked as playback keeps its status.
    SetLivePlayStatus(5, 3);
    EXPECT_EQ(GetLivePlayState(5), 3);
    SetLivePlaybackFlag(5, 1);
    SetLivePlayStatus(5, 7);
    EXPECT_EQ(GetLivePlayState(5), 3);
    SetLivePlaybackFlag(5, 0);

    // Playback view without the global mark: windows keep their own status.
    SetVideoViewMode(1);
    SetLivePlayStatus(-1, 2);
    EXPECT_EQ(GetLivePlayState(-1), 2);
    EXPECT_EQ(GetGlobalLiveInfo().playStatus, 0);

    // Playback view with the global mark: the playback window drives the global state.
    SetLivePlaybackFlag(-1, 1);
    EXPECT_EQ(GetVideoLiveInfo(-1)->playbackMark, 1);
    EXPECT_EQ(GetGlobalLiveInfo().playbackMark, 1);
    // With the global mark set and P named as the global playback device, status on window -1 goes
    // to the global record while the window's own status stays at 2.
    SetGlobalPlaybackDeviceId("P");
    SetLivePlayStatus(-1, 3);
    EXPECT_EQ(GetGlobalLiveInfo().playStatus, 3);
    EXPECT_TRUE(IsPlaybackDevicePlaying("P"));
    EXPECT_FALSE(IsPlaybackDevicePlaying("A"));
    EXPECT_EQ(GetLivePlayState(-1), 2);

    // A grid cell stopping behind the playback page leaves the playback state alone.
    SetLivePlayStatus(5, 0);
    EXPECT_EQ(GetGlobalLiveInfo().playStatus, 3);
    EXPECT_TRUE(GetGlobalLiveInfo().playing);
    EXPECT_EQ(GetLivePlayState(5), 0);

    // Status 6 makes the global record report not playing, where 3 made it playing.
    SetLivePlayStatus(-1, 6);
    EXPECT_FALSE(GetGlobalLiveInfo().playing);

    // Back in live view the global mark is cleared.
    SetVideoViewMode(0);
    SetLivePlaybackFlag(5, 0);
    EXPECT_EQ(GetGlobalLiveInfo().playbackMark, 0);

    // Any other view mode changes nothing.
    SetVideoViewMode(2);
    SetLivePlayStatus(5, 4);
    EXPECT_EQ(GetLivePlayState(5), 0);
}

// GetGlobalLiveInfo returns by value, so editing the copy leaves the global record alone. The
// closing setters undo this test's changes, since reset() does not touch these globals.
TEST_F(VideoLiveInfoTest, GlobalRecordIsACopy)
{
    SetGlobalRecordState(true);
    SetGlobalMuteState(false);
    SetGlobalLiveVolume(70);
    SetGlobalPlaybackSpeed(4);
    _ZR_VIDEO_LIVE_INFO copy = GetGlobalLiveInfo();
    EXPECT_TRUE(copy.recording);
    EXPECT_FALSE(copy.muted);
    EXPECT_EQ(copy.volume, 70);
    EXPECT_EQ(copy.speed, 4);
    copy.volume = 10;
    EXPECT_EQ(GetGlobalLiveInfo().volume, 70);
    SetGlobalRecordState(false);
    SetGlobalMuteState(true);
    SetGlobalLiveVolume(50);
    SetGlobalPlaybackSpeed(2);
}

// One thread writes a held record's fields directly while the main thread goes through registry
// setters and lookups; each read must see a whole id, A or B. The last volume set is 19999 % 100 =
// 99.
TEST_F(VideoLiveInfoTest, HoldersAndRegistryCanWriteFromManyThreads)
{
    SetLiveDeviceId(1, "A");
    VideoLiveInfoPtr held = GetVideoLiveInfo(1);
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            held->muted = (i % 2) == 0;
            held->deviceId = (i % 2) ? QStringLiteral("A") : QStringLiteral("B");
        }
    });
    int window = 0;
    for (int i = 0; i < 20000; ++i) {
        SetVideoLiveVolume(1, i % 100);
        FindVideoLiveWindow("A", &window);
        const QString id = GetVideoLiveDeviceId(1);
        ASSERT_TRUE(id == "A" || id == "B");
    }
    writer.join();
    EXPECT_EQ(held->volume, 99);
}

} // namespace
