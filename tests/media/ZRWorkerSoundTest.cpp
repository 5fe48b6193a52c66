// Sound and speed of a second-platform window as the player library sees them.
#include "RecordingZRPlayer.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoLiveInfo.h"
#include "media/ZRVideoManagerPlus.h"
#include "media/ZRVideoManagerPlusWork.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Each test starts from a new facade whose worker has window kind 1, makes players through a
// factory that logs into the shared calls list, and has already started a playback, so a player
// exists before sound or speed is changed.
class ZRWorkerSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        facade = std::make_unique<ZRVideoManagerPlus>(nullptr, -1);
        worker()->setWindowKind(1);
        // The lambda copies the shared pointer, so every player it makes writes into the list the
        // test reads; it has to be set before the playback start below, which makes the player.
        worker()->setPlayerFactory([calls = calls] { return new RecordingZRPlayer(calls); });
        // A playback start makes the player; the address is never opened.
        worker()->StartPlaybackInternal(0, 1000, QStringLiteral("http://127.0.0.1:9/none.flv"));
        // The start's calls are taken here, so each later take() in the tests holds only the calls
        // of one step.
        ASSERT_TRUE(calls->take().contains(QStringLiteral("Start http://127.0.0.1:9/none.flv 1")));
    }
    ZRVideoManagerPlusWork* worker() { return facade->getWorker(); }

    std::shared_ptr<RecordingZRPlayer::Calls> calls = std::make_shared<RecordingZRPlayer::Calls>();
    std::unique_ptr<ZRVideoManagerPlus> facade;
};

// The 0–100 slider maps to the library's 0–128 with clamping: 50 × 128 / 100 = 64, 250 gives 128
// and -3 gives 0. A zero volume stops the sound without a tip; any other volume plays it and shows
// one tip.
TEST_F(ZRWorkerSoundTest, VolumeIsScaledToTheLibraryRangeAndSwitchesTheSoundOnce)
{
    QSignalSpy tips(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalShowTips);
    const struct {
        int volume;
        QStringList calls;
        int tips;
    } cases[] = {
        { 0, { "SetVolume 0", "AudioStop" }, 0 },
        { 1, { "SetVolume 1", "AudioPlay" }, 1 },
        { 50, { "SetVolume 64", "AudioPlay" }, 1 },
        { 100, { "SetVolume 128", "AudioPlay" }, 1 },
        { 250, { "SetVolume 128", "AudioPlay" }, 1 },
        { -3, { "SetVolume 0", "AudioStop" }, 0 },
    };
    for (const auto& c : cases) {
        tips.clear();
        worker()->SetVolumeInternal(c.volume);
        EXPECT_EQ(calls->take(), c.calls) << c.volume;
        EXPECT_EQ(tips.count(), c.tips) << c.volume;
        // The global live info keeps 100, not the 128 handed to the library.
        if (c.volume == 100) {
            EXPECT_EQ(GetGlobalLiveInfo().volume.load(), 100) << "the window keeps the slider's value";
        }
    }
}

// Index 2 is normal speed and leaves the volume alone; every other index also sends SetVolume 0.
// The global live info stores the index, not the factor.
TEST_F(ZRWorkerSoundTest, SpeedIndexPicksTheFactorAndMutesAwayFromNormal)
{
    QSignalSpy speeds(facade.get(), &VideoMgrBase::signal_setPlaybackSpeed);
    const struct {
        int index;
        QStringList calls;
    } cases[] = {
        { 0, { "SetSpeed 0.25", "SetVolume 0" } },
        { 1, { "SetSpeed 0.5", "SetVolume 0" } },
        { 2, { "SetSpeed 1" } },
        { 3, { "SetSpeed 2", "SetVolume 0" } },
        { 4, { "SetSpeed 4", "SetVolume 0" } },
    };
    for (const auto& c : cases) {
        worker()->SetPlaybackSpeedInternal(VIDEO_SPEED(c.index));
        EXPECT_EQ(calls->take(), c.calls) << c.index;
        EXPECT_EQ(GetGlobalLiveInfo().speed.load(), c.index);
    }
    // One speed signal per call gives five; the last carries index 4.
    ASSERT_EQ(speeds.count(), 5);
    EXPECT_EQ(speeds.last().at(0).value<VIDEO_SPEED>(), VIDEO_SPEED_QUADRUPLE);
}

} // namespace
