// A recording process killed outright keeps all but the last fragment of its
// recording, and the next start mends what it left behind.
#include "MediaTestSupport.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/RecordingRecovery.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using vntest::decodeErrors;
using vntest::runTool;
using vntest::waitUntil;

namespace {

// Seconds of video in a file, as ffprobe reads it; -1 when it cannot.
double videoSeconds(const QString& path)
{
    QString output;
    runTool("ffprobe",
        { "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time", "-of", "csv=p=0", path },
        &output);
    double last = -1;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts))
        last = std::max(last, line.toDouble());
    return last;
}

class RecordingCrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        input = dir.filePath("camera.flv");
        QString error;
        ASSERT_TRUE(runTool("ffmpeg",
            { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=30", "-c:v",
                "libx264", "-preset", "veryfast", "-g", "25", "-f", "flv", input },
            nullptr, &error))
            << error.toStdString();
    }

    QTemporaryDir dir;
    QString input;
};

TEST_F(RecordingCrashTest, KilledRecordingKeepsAllButItsLastFragmentAndIsMendedAtTheNextStart)
{
    const QString recording = dir.filePath("rec.mp4");
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + "/vornvms_record_child", { input, recording });
    ASSERT_TRUE(child.waitForStarted(5000));
    int recorded = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            while (child.canReadLine())
                recorded = child.readLine().trimmed().toInt();
            return recorded >= 4 || child.state() != QProcess::Running;
        },
        20000));
    ASSERT_GE(recorded, 4);
    child.kill(); // SIGKILL: no chance to finish the file
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QString part = recording + ".part";
    ASSERT_TRUE(QFile::exists(part));
    EXPECT_FALSE(QFile::exists(recording));
    // Fragments are a second long: at most the one being written was lost.
    EXPECT_GE(videoSeconds(part), recorded - 1.5);

    EXPECT_EQ(vnmedia::RecordingRecovery::recoverFolder(dir.path()), QStringList { recording });
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_EQ(decodeErrors(recording).toStdString(), "");
    EXPECT_GE(videoSeconds(recording), recorded - 1.5);
}

TEST_F(RecordingCrashTest, LeftoverThatCannotBeReadIsKeptAsItIs)
{
    const QString part = dir.filePath("broken.mp4.part");
    QFile file(part);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_TRUE(vnmedia::RecordingRecovery::recoverFolder(dir.path()).isEmpty());
    EXPECT_TRUE(QFile::exists(part));
    EXPECT_EQ(QFileInfo(part).size(), 4096);
    EXPECT_FALSE(QFile::exists(dir.filePath("broken.mp4")));
}

// A write that fails (here: the file may not grow further) ends the recording as
// failed; what reached the disk before stays.
TEST_F(RecordingCrashTest, WriteFailureMakesTheRecordingFail)
{
    vnmedia::MediaEngine engine;
    std::atomic<bool> playing { false };
    engine.setEventHandler([&](std::uint64_t, vnmedia::EngineEvent event, int, int) {
        if (event == vnmedia::EngineEvent::Playing)
            playing = true;
    });
    ASSERT_TRUE(engine.setSpeed(16));
    ASSERT_TRUE(engine.play(input.toStdString()));
    ASSERT_TRUE(waitUntil([&] { return playing.load(); }, 5000));

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString recording = dir.filePath("full.mp4");
    const bool started = engine.startRecord(recording);
    waitUntil([] { return false; }, 1000);
    const bool kept = engine.stopRecord();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(started);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(QFile::exists(recording));
    EXPECT_GT(QFileInfo(recording).size(), 0);
}

} // namespace
