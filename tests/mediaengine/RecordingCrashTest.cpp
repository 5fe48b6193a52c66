// A recording process killed outright keeps all but the last fragment of its
// recording, and the next start mends what it left behind; a recording that another
// client's start finds still running is left whole, and links planted in the record
// folder are never written through.
#include "MediaTestSupport.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/Mp4Recorder.h"
#include "provider/mediaengine/RecordingRecovery.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <initializer_list>
#include <utility>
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

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a folder with what it holds: a link by its target, a file by its bytes.
QMap<QString, QByteArray> folderState(const QString& folder)
{
    QMap<QString, QByteArray> state;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        state.insert(entry.fileName(), entry.isSymLink() ? "-> " + entry.symLinkTarget().toUtf8() : contents(entry.filePath()));
    return state;
}

QString recordChild()
{
    return QCoreApplication::applicationDirPath() + "/vornvms_record_child";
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

    // A recording of this client cut short: fragments and the recorder's mark.
    void makeLeftover(const QString& part)
    {
        QString error;
        ASSERT_TRUE(runTool("ffmpeg",
            { "-v", "error", "-nostdin", "-y", "-i", input, "-t", "3", "-c", "copy", "-metadata",
                QStringLiteral("comment=") + vnmedia::Mp4Recorder::kMark, "-movflags", "frag_keyframe+empty_moov",
                "-f", "mp4", part },
            nullptr, &error))
            << error.toStdString();
    }

    // Reads the child's lines until one passes `done`; the last line read is kept.
    static bool readUntil(QProcess& child, const std::function<bool(const QString&)>& done, QString& line, int ms)
    {
        return waitUntil(
            [&] {
                while (child.canReadLine()) {
                    line = QString::fromLocal8Bit(child.readLine()).trimmed();
                    if (done(line))
                        return true;
                }
                return false;
            },
            ms);
    }

    // Plays the camera file at four times its speed; `seconds` follows the recording's length.
    void playCountingSeconds(vnmedia::MediaEngine& engine, std::atomic<int>& seconds)
    {
        engine.setEventHandler([&seconds](std::uint64_t, vnmedia::EngineEvent event, int a, int) {
            if (event == vnmedia::EngineEvent::RecordProgress)
                seconds = a;
        });
        ASSERT_TRUE(engine.setSpeed(4));
        ASSERT_TRUE(engine.play(input.toStdString()));
    }

    // A file of the user's outside the record folder, and links in the folder to names out there.
    void plantLinks(std::initializer_list<std::pair<const char*, const char*>> links)
    {
        ASSERT_TRUE(outside.isValid());
        QFile victim(outside.filePath("victim.mp4"));
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("the user's own file");
        victim.close();
        for (const auto& [name, target] : links)
            ASSERT_TRUE(QFile::link(outside.filePath(target), dir.filePath(name))) << name;
    }

    QTemporaryDir dir;
    QTemporaryDir outside;
    QString input;
};

TEST_F(RecordingCrashTest, KilledRecordingKeepsAllButItsLastFragmentAndIsMendedAtTheNextStart)
{
    const QString recording = dir.filePath("rec.mp4");
    QProcess child;
    child.start(recordChild(), { "record", input, recording });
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

// A write that fails (here: the file may not grow further, as on a small disk) ends the
// recording at once, with its cause; the file keeps its whole fragments and plays to its end.
TEST_F(RecordingCrashTest, AFailedWriteEndsTheRecordingAtOnceAndKeepsAPlayableFile)
{
    vnmedia::MediaEngine engine;
    std::atomic<bool> playing { false };
    std::atomic<int> kept { -1 };
    std::atomic<int> error { 0 };
    engine.setEventHandler([&](std::uint64_t, vnmedia::EngineEvent event, int a, int b) {
        if (event == vnmedia::EngineEvent::Playing)
            playing = true;
        if (event == vnmedia::EngineEvent::RecordingEnded) {
            error = b;
            kept = a;
        }
    });
    ASSERT_TRUE(engine.setSpeed(16));
    ASSERT_TRUE(engine.play(input.toStdString()));
    ASSERT_TRUE(waitUntil([&] { return playing.load(); }, 5000));

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString recording = dir.filePath("full.mp4");
    const bool started = engine.startRecord(recording);
    const bool ended = waitUntil([&] { return kept.load() >= 0; }, 8000);
    const bool stillRecording = engine.isRecording();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(started);
    ASSERT_TRUE(ended) << "the recording went on after its write failed";
    EXPECT_FALSE(stillRecording);
    EXPECT_EQ(kept.load(), 1);
    EXPECT_EQ(error.load(), EFBIG);
    EXPECT_EQ(engine.recordError(), EFBIG);
    EXPECT_EQ(engine.recordedPath(), recording);
    EXPECT_FALSE(QFile::exists(recording + ".part"));
    EXPECT_EQ(decodeErrors(recording).toStdString(), "");
    EXPECT_GE(videoSeconds(recording), 1.0);
    EXPECT_FALSE(engine.stopRecord()) << "nothing runs any more";
}

// The record folder is deleted while a recording is written: the writes go on into the
// deleted file without an error, so the recording notices the file is gone and ends.
TEST_F(RecordingCrashTest, ARecordingWhoseFolderIsDeletedEndsAtOnce)
{
    vnmedia::MediaEngine engine;
    std::atomic<int> error { 0 };
    std::atomic<int> seconds { 0 };
    engine.setEventHandler([&](std::uint64_t, vnmedia::EngineEvent event, int a, int b) {
        if (event == vnmedia::EngineEvent::RecordProgress)
            seconds = a;
        if (event == vnmedia::EngineEvent::RecordingEnded)
            error = b;
    });
    ASSERT_TRUE(engine.setSpeed(4));
    ASSERT_TRUE(engine.play(input.toStdString()));
    const QString folder = dir.filePath("records");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(waitUntil([&] { return engine.startRecord(QDir(folder).filePath("gone.mp4")); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return seconds.load() >= 1; }, 5000));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(waitUntil([&] { return error.load() != 0; }, 5000)) << "the recording went on into a deleted file";
    EXPECT_EQ(error.load(), ENOENT);
    EXPECT_FALSE(engine.isRecording());
    EXPECT_TRUE(engine.recordedPath().isEmpty()) << "nothing was kept";
}

// A recording whose file name is taken (one that began in the same second) never replaces
// that file: it takes the next free name.
TEST_F(RecordingCrashTest, ARecordingNeverReplacesAFileOfItsName)
{
    vnmedia::MediaEngine engine;
    std::atomic<int> seconds { 0 };
    ASSERT_NO_FATAL_FAILURE(playCountingSeconds(engine, seconds));
    const QString recording = dir.filePath("same.mp4");
    QList<qint64> sizes;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(waitUntil([&] { return engine.startRecord(recording); }, 5000));
        seconds = 0;
        ASSERT_TRUE(waitUntil([&] { return seconds.load() >= 1 + round; }, 5000));
        ASSERT_TRUE(engine.stopRecord());
        sizes << QFileInfo(engine.recordedPath()).size();
    }
    EXPECT_EQ(engine.recordedPath(), dir.filePath("same-1.mp4"));
    EXPECT_EQ(QFileInfo(recording).size(), sizes.at(0)) << "the first recording was replaced";
    EXPECT_EQ(decodeErrors(recording).toStdString(), "");
    EXPECT_EQ(decodeErrors(dir.filePath("same-1.mp4")).toStdString(), "");
}

// The record folder may be shared (a downloads folder): unfinished files of other programs
// end in ".part" too and stay as they are, and so do their work files; only leftovers that
// carry the recorder's mark are mended.
TEST_F(RecordingCrashTest, MendingTouchesOnlyThisClientsOwnLeftovers)
{
    const QString browserPart = dir.filePath("movie.mkv.part");
    const QString otherMp4Part = dir.filePath("clip.mp4.part");
    QString error;
    ASSERT_TRUE(runTool("ffmpeg", { "-v", "error", "-nostdin", "-y", "-i", input, "-t", "2", "-c", "copy", "-f", "matroska", browserPart }, nullptr, &error))
        << error.toStdString();
    ASSERT_TRUE(runTool("ffmpeg",
        { "-v", "error", "-nostdin", "-y", "-i", input, "-t", "2", "-c", "copy", "-movflags", "frag_keyframe+empty_moov", "-f", "mp4", otherMp4Part },
        nullptr, &error))
        << error.toStdString();
    const QString stranger = dir.filePath("keep.recovering");
    const QString strangerWork = dir.filePath("clip.mp4.part.recovering");
    for (const QString& path : { stranger, strangerWork }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not ours");
    }
    auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QStringList names = QDir(dir.path()).entryList(QDir::Files);
    QList<QByteArray> before;
    for (const QString& name : names)
        before << contents(dir.filePath(name));

    EXPECT_TRUE(vnmedia::RecordingRecovery::recoverFolder(dir.path()).isEmpty());

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), names);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(contents(dir.filePath(names.at(i))), before.at(i)) << names.at(i).toStdString();
}

} // namespace

namespace {

// Two clients share the record folder: the second starts, and mends leftovers, while the first
// records. The first's recording is no leftover: it runs on to its stop and keeps every second.
TEST_F(RecordingCrashTest, AClientStartingWhileAnotherRecordsLeavesThatRecordingWhole)
{
    const QString recording = dir.filePath("rec.mp4");
    QProcess first;
    first.start(recordChild(), { "record", input, recording });
    ASSERT_TRUE(first.waitForStarted(5000));
    QString line;
    ASSERT_TRUE(readUntil(first, [](const QString& l) { return l.toInt() >= 2; }, line, 20000)) << line.toStdString();

    QProcess second;
    second.start(recordChild(), { "mend", dir.path() });
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(second.readAllStandardOutput()).toStdString(), "") << "it mended a live recording";

    ASSERT_TRUE(readUntil(first, [](const QString& l) { return l.toInt() >= 5 || l.startsWith("ended"); }, line, 20000));
    ASSERT_FALSE(line.startsWith("ended")) << line.toStdString();
    const int recorded = line.toInt();
    first.write("stop\n");
    ASSERT_TRUE(readUntil(first, [](const QString& l) { return l.startsWith("stopped"); }, line, 10000));
    first.waitForFinished(5000);
    EXPECT_EQ(line, "stopped 1 " + recording);
    EXPECT_FALSE(QFile::exists(recording + ".part"));
    EXPECT_EQ(decodeErrors(recording).toStdString(), "");
    EXPECT_GE(videoSeconds(recording), recorded - 1.0) << "the file covers the whole session";
}

// The client's start makes a file-size limit a failed write, not the end of the process: the
// recording ends with its cause and keeps what was written.
TEST_F(RecordingCrashTest, UnderAFileSizeLimitTheClientLivesAndTheRecordingEndsWithItsCause)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORNVMS_HOME", home.path());
    const QString recording = dir.filePath("limited.mp4");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(recordChild(), { "record", input, recording, QString::number(256 * 1024) });
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "killed by the size limit";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("ended 1 %1 %2").arg(EFBIG).arg(recording))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(recording + ".part"));
    EXPECT_EQ(decodeErrors(recording).toStdString(), "");
    EXPECT_GE(videoSeconds(recording), 1.0);
}

// Links planted as the names a recording or a snapshot would take, dangling or pointing at a
// file outside: nothing is written outside, the links stay, and the recording takes a free name.
TEST_F(RecordingCrashTest, LinksPlantedInTheFolderAreNeverWrittenThrough)
{
    plantLinks({
        { "rec.mp4.part", "missing.mp4.part" },
        { "rec-1.mp4.part", "victim.mp4" },
        { "rec-2.mp4", "missing.mp4" },
        { "shot.jpg", "missing.jpg" },
        { "shot-1.jpg", "victim.mp4" },
    });
    const auto outsideBefore = folderState(outside.path());
    const auto linksBefore = folderState(dir.path());

    vnmedia::MediaEngine engine;
    std::atomic<int> seconds { 0 };
    ASSERT_NO_FATAL_FAILURE(playCountingSeconds(engine, seconds));
    ASSERT_TRUE(waitUntil([&] { return engine.startRecord(dir.filePath("rec.mp4")); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return seconds.load() >= 1; }, 5000));
    for (const char* shot : { "shot.jpg", "shot-1.jpg" })
        EXPECT_FALSE(engine.snapshot(dir.filePath(shot))) << shot;
    ASSERT_TRUE(engine.stopRecord());
    engine.stop();

    EXPECT_EQ(folderState(outside.path()), outsideBefore) << "a byte went outside the folder";
    const QString kept = engine.recordedPath();
    EXPECT_EQ(kept, dir.filePath("rec-3.mp4"));
    EXPECT_FALSE(QFileInfo(kept).isSymLink());
    EXPECT_EQ(decodeErrors(kept).toStdString(), "");
    auto now = folderState(dir.path());
    now.remove("camera.flv");
    now.remove("rec-3.mp4");
    auto planted = linksBefore;
    planted.remove("camera.flv");
    EXPECT_EQ(now, planted) << "the planted links stay as they are, and nothing else is left";
}

// Mending beside planted links: its work file's name and the mended file's name are links
// (dangling, or to a file outside), and a ".part" is a link to a recording outside. The
// mending writes through none, reads none and keeps the recording under a free name.
TEST_F(RecordingCrashTest, MendingNeitherReadsNorWritesThroughPlantedLinks)
{
    plantLinks({
        { "x.mp4.part.recovering", "work.mp4" },
        { "x.mp4", "victim.mp4" },
        { "y.mp4.part", "private.mp4.part" },
    });
    makeLeftover(outside.filePath("private.mp4.part"));
    makeLeftover(dir.filePath("x.mp4.part"));
    const auto outsideBefore = folderState(outside.path());
    auto linksBefore = folderState(dir.path());

    EXPECT_EQ(vnmedia::RecordingRecovery::recoverFolder(dir.path()), QStringList { dir.filePath("x-1.mp4") });

    EXPECT_EQ(folderState(outside.path()), outsideBefore) << "a byte went outside the folder";
    EXPECT_FALSE(QFileInfo(dir.filePath("x-1.mp4")).isSymLink());
    EXPECT_EQ(decodeErrors(dir.filePath("x-1.mp4")).toStdString(), "");
    EXPECT_GE(videoSeconds(dir.filePath("x-1.mp4")), 1.5);
    auto now = folderState(dir.path());
    now.remove("x-1.mp4");
    linksBefore.remove("x.mp4.part");
    EXPECT_EQ(now, linksBefore) << "the leftover went, the links stay, nothing was mended from outside";
}

} // namespace
