// The start's mending of what a crash left of a recording runs beside the media work: a
// playback picked meanwhile shows its first picture without waiting for it.
#include "DemoLogin.h"
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "provider/mediaengine/Mp4Recorder.h"
#include "provider/mediaengine/RecordingRecovery.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using vntest::waitUntil;

// Checks that the mending of a crash-interrupted recording, which Initialize starts, does not hold
// up a playback. ffmpeg first writes a fragmented door.mp4.part carrying Mp4Recorder's mark into
// the record folder, and the mending observer then stalls the mending at that file until the test
// lets it go. While it is stalled, the test logs in and picks a second-platform playback, which
// must reach playing with no signalRecordingsMended yet. After release the signal fires and
// takeMendedRecordings names door.mp4. TearDown releases the hold first, so the stalled thread
// ends and the task pool can drain.
const QString kZrDevice = QStringLiteral("zr-demo-0001");
// Within the demo's second-platform day, ten minutes into its last section.
constexpr qint64 kNowMs = 1700000000000 + 35 * 1800000 + 600000;

class VnCoreMendingTest : public vntest::MediaCloudTest {
protected:
    static void SetUpTestSuite()
    {
        qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
        qRegisterMetaType<VnInt64>("VnInt64");
        MediaCloudTest::SetUpTestSuite();
    }
    // The playback is stopped and the pool given up to 10 s to empty before the clock is dropped
    // and the user logged out, so no queued task runs against a cleared core.
    void TearDown() override
    {
        // The mending goes on, so that nothing waits on the test's hold when it ends.
        *release = true;
        vnmedia::RecordingRecovery::setMendingObserver(nullptr);
        core().StopPlayback();
        waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000);
        core().setPlaybackClock(nullptr);
        Base::CSingleton<VnDataCore>::Instance().Logout();
        ClearCameraInfo();
    }
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }

    // Shared, so the observer lambda keeps the flag alive even if it still runs on a worker after
    // the fixture object is gone.
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(VnCoreMendingTest, APlaybackPickedWhileALeftoverIsMendedShowsItsFirstPicture)
{
    QTemporaryDir records;
    ASSERT_TRUE(records.isValid());
    QString error;
    ASSERT_TRUE(vntest::runTool("ffmpeg",
        { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3", "-c:v",
            "libx264", "-g", "25", "-metadata", QStringLiteral("comment=") + vnmedia::Mp4Recorder::kMark,
            "-movflags", "frag_keyframe+empty_moov", "-f", "mp4", records.filePath("door.mp4.part") },
        nullptr, &error))
        << error.toStdString();
    Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(records.path().toStdString());
    // The mending is held at the leftover until the test lets it go.
    auto mending = std::make_shared<std::atomic<bool>>(false);
    // Runs on whatever thread does the mending: it marks that the leftover was reached, then
    // sleeps in 10 ms steps until release is set, holding the mending at this file.
    vnmedia::RecordingRecovery::setMendingObserver([mending, release = release](const QString&) {
        *mending = true;
        while (!*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    QSignalSpy mended(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalRecordingsMended);

    core().Initialize();
    // The playback is only picked once the mending is known to be held, so the two surely overlap.
    ASSERT_TRUE(waitUntil([&] { return mending->load(); }, 10000));
    prepare(kZrDevice, QSize(64, 36));
    core().attachPlaybackZrWindow(&window);
    const QString phone
        = media->cloud().fixtureData().value("accounts").toArray().first().toObject().value("phone").toString();
    ASSERT_TRUE(logInToDemo(media->cloud(), phone, [] {
        CameraInfo info;
        return FindCameraInfo(kZrDevice, &info) && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
    }));
    // Pinned to kNowMs, 63,600,000 ms after the demo's first record (35 slots of 1,800,000 ms plus
    // 600,000), inside the last section.
    core().setPlaybackClock([] { return kNowMs; });
    core().setPlaybackDevice(kZrDevice, QStringLiteral("Yard"), 1);
    const bool played = waitUntil(
        [] { return GetVideoLiveInfo(VnCore::kPlaybackWindow)->playStatus.load() == PLAY_STATUS_PLAYING; }, 20000);
    EXPECT_TRUE(played) << "the playback waited for the mending";
    // An empty spy here shows the playback did not have to wait for the mending to finish.
    EXPECT_TRUE(mended.isEmpty()) << "the mending was let go early";

    *release = true;
    // wait returns false if the signal came before it began, so the spy's contents are checked as
    // well.
    ASSERT_TRUE(mended.wait(10000) || !mended.isEmpty());
    EXPECT_EQ(core().takeMendedRecordings(), QStringList { records.filePath("door.mp4") });
}

} // namespace
