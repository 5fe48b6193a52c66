#include "provider/mediaengine/MediaEngine.h"
#include "MediaTestSupport.h"
#include "provider/mediaengine/VideoSurface.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using vnmedia::EngineEvent;
using vnmedia::EngineOptions;
using vnmedia::MediaEngine;
using vntest::waitUntil;

namespace {

// Collects the engine's events and the threads they came on.
struct EventLog {
    std::mutex mutex;
    std::vector<EngineEvent> events;
    std::vector<int> firstArgs;
    bool onGuiThread = false;

    void attach(MediaEngine& engine)
    {
        engine.setEventHandler([this](std::uint64_t, EngineEvent event, int a, int) {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(event);
            firstArgs.push_back(a);
            onGuiThread = onGuiThread || QThread::currentThread() == qApp->thread();
        });
    }
    bool has(EngineEvent event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    int lastArg(EngineEvent event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = events.size(); i-- > 0;)
            if (events[i] == event)
                return firstArgs[i];
        return -1;
    }
};

double fileDurationSeconds(const QString& path, bool* hasVideo)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    double seconds = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        seconds = format->duration / double(AV_TIME_BASE);
        *hasVideo = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0;
    }
    avformat_close_input(&format);
    return seconds;
}

class MediaEngineTest : public vntest::MediaCloudTest {
protected:
    void SetUp() override
    {
        prepare(kDevice, QSize(320, 240));
        engine.bindWindow(&window);
        log.attach(engine);
    }
    void TearDown() override { engine.stop(); }

    EngineOptions options(bool live) const
    {
        EngineOptions o;
        o.live = live;
        o.caFile = media->caFile();
        return o;
    }
    std::string liveUrl() { return media->streamUrl(kDevice); }
    std::string fileUrl() { return media->streamUrl(kDevice, "playback"); }
    bool playUntilPlaying(const std::string& url, bool live)
    {
        return engine.play(url, options(live)) && waitUntil([this] { return log.has(EngineEvent::Playing); }, 8000);
    }

    static constexpr const char* kDevice = vntest::MediaCloud::kOnlineDevice;
    MediaEngine engine;
    EventLog log;
};

TEST_F(MediaEngineTest, LiveStreamPlaysAndPaintsFramesIntoTheWindow)
{
    QElapsedTimer sincePlay;
    sincePlay.start();
    ASSERT_TRUE(playUntilPlaying(liveUrl(), true));
    vnmedia::VideoSurface* surface = engine.surface();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() >= 3; }, 5000));
    EXPECT_EQ(surface->geometry(), window.rect());
    EXPECT_GT(surface->firstPaintDelayMs(), 0);
    EXPECT_LE(surface->firstPaintDelayMs(), sincePlay.elapsed());

    // The test pattern is colourful: the painted window is neither blank nor uniform.
    const QImage shot = window.grab().toImage();
    const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2);
    bool varied = false;
    for (int x = 10; x < shot.width() - 10 && !varied; x += 7)
        varied = shot.pixel(x, shot.height() / 2) != centre;
    EXPECT_TRUE(varied);
    // Letterboxed: 16:9 video in a 4:3 window leaves black bars above and below.
    EXPECT_EQ(qGray(shot.pixel(shot.width() / 2, 2)), 0);
    EXPECT_FALSE(log.onGuiThread);
    EXPECT_FALSE(log.has(EngineEvent::StreamBroken));
}

TEST_F(MediaEngineTest, PicturesAreConvertedAtThePaintedSizeIntoTwoReusedBuffers)
{
    ASSERT_TRUE(playUntilPlaying(liveUrl(), true));
    vnmedia::VideoSurface* surface = engine.surface();
    const struct {
        QSize window;
        QSize picture; // the 640x360 stream fitted in
    } cases[] = {
        { { 320, 240 }, { 320, 180 } },
        { { 160, 160 }, { 160, 90 } },
        { { 1280, 720 }, { 1280, 720 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width());
        window.resize(c.window);
        ASSERT_TRUE(waitUntil([&] { return surface->picture().size() == c.picture; }, 3000));
        // Every picture lands in one of the same two buffers: none is allocated per frame.
        std::set<const uchar*> buffers;
        const qint64 until = surface->framesPainted() + 10;
        ASSERT_TRUE(waitUntil(
            [&] {
                buffers.insert(surface->picture().constBits());
                return surface->framesPainted() >= until;
            },
            5000));
        EXPECT_EQ(buffers.size(), 2u);
    }
}

TEST_F(MediaEngineTest, UnderOverloadEveryCellKeepsGettingFrames)
{
    // Six streams into a GUI thread that only gets to run every 120 ms.
    constexpr int kCells = 6;
    std::vector<std::unique_ptr<QWidget>> cells;
    std::vector<std::unique_ptr<MediaEngine>> engines;
    for (int i = 0; i < kCells; ++i) {
        cells.push_back(std::make_unique<QWidget>());
        cells.back()->resize(160, 90);
        cells.back()->show();
        engines.push_back(std::make_unique<MediaEngine>());
        engines.back()->bindWindow(cells.back().get());
        ASSERT_TRUE(engines.back()->play(liveUrl(), options(true)));
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(engines.begin(), engines.end(), [](auto& e) { return e->surface()->framesPainted() > 0; });
        },
        8000));
    std::vector<qint64> before;
    for (auto& e : engines)
        before.push_back(e->surface()->framesPainted());
    for (int round = 0; round < 12; ++round) {
        QThread::msleep(120);
        QCoreApplication::processEvents();
    }
    // Frames are dropped, evenly: no cell is starved while others paint every round.
    std::vector<qint64> painted;
    for (int i = 0; i < kCells; ++i) {
        vnmedia::VideoSurface* surface = engines[size_t(i)]->surface();
        painted.push_back(surface->framesPainted() - before[size_t(i)]);
        EXPECT_GT(surface->framesDropped(), 0) << i;
        EXPECT_LE(surface->pendingPeak(), 2) << i;
    }
    const auto [fewest, most] = std::minmax_element(painted.begin(), painted.end());
    EXPECT_GE(*fewest, 4);
    EXPECT_LE(*most - *fewest, 2);
    for (auto& e : engines)
        e->stop();
}

TEST_F(MediaEngineTest, ABlockedGuiThreadDropsFramesInsteadOfQueueingThem)
{
    ASSERT_TRUE(playUntilPlaying(liveUrl(), true));
    vnmedia::VideoSurface* surface = engine.surface();
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() >= 2; }, 5000));
    const qint64 decodedBefore = engine.framesDecoded();

    // The stream runs at 25 frames a second: a GUI thread held for 800 ms misses about 20 of them.
    QThread::msleep(800);
    const qint64 missed = engine.framesDecoded() - decodedBefore;
    EXPECT_GE(missed, 10);
    EXPECT_GE(surface->framesDropped(), missed - 2);
    EXPECT_LE(surface->pendingPeak(), 2);

    const qint64 paintedAfterBlock = surface->framesPainted();
    EXPECT_TRUE(waitUntil([&] { return surface->framesPainted() >= paintedAfterBlock + 5; }, 3000));
    EXPECT_LE(surface->pendingPeak(), 2);
}

TEST_F(MediaEngineTest, BrokenStreamsAreReported)
{
    struct Case {
        const char* mode;
        int stallTimeoutMs;
        EngineEvent expected;
    };
    const Case cases[] = {
        { "cut", 10000, EngineEvent::StreamBroken }, // the cloud ends the live stream
        { "stall", 400, EngineEvent::StreamBroken }, // the cloud stops sending
        { "refuse", 10000, EngineEvent::OpenFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(media->setStreamMode(kDevice, c.mode, 800));
        EventLog events;
        events.attach(engine);
        EngineOptions live = options(true);
        live.stallTimeoutMs = c.stallTimeoutMs;
        ASSERT_TRUE(engine.play(liveUrl(), live));
        EXPECT_TRUE(waitUntil([&] { return events.has(c.expected); }, 6000));
        if (c.expected == EngineEvent::StreamBroken) {
            EXPECT_TRUE(events.has(EngineEvent::Playing));
        }
        engine.stop();
    }

    // A stream address without its ticket is refused as well.
    EventLog events;
    events.attach(engine);
    std::string url = liveUrl();
    url = url.substr(0, url.find('?'));
    ASSERT_TRUE(engine.play(url, options(true)));
    EXPECT_TRUE(waitUntil([&] { return events.has(EngineEvent::OpenFailed); }, 6000));
}

TEST_F(MediaEngineTest, FiniteStreamEndsWithEndOfStream)
{
    ASSERT_TRUE(engine.setSpeed(16));
    ASSERT_TRUE(playUntilPlaying(fileUrl(), false));
    EXPECT_TRUE(waitUntil([&] { return log.has(EngineEvent::EndOfStream); }, 5000));
    EXPECT_FALSE(log.has(EngineEvent::StreamBroken));
    EXPECT_GE(engine.playTimeMs(), 9500);
}

// What FFmpeg takes for sound alone is no clip: opening it fails, so a player never counts it to "finished".
TEST_F(MediaEngineTest, TextThatFfmpegTakesForSoundFailsToOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A mebibyte of text that FFmpeg takes for AMR sound: its first line is that format's mark,
    // and each further line of 32 characters starting with '<' reads as a frame.
    QByteArray text("#!AMR\n");
    while (text.size() < (1 << 20))
        text += "<This address answers text only\n";
    QFile file(dir.filePath(QStringLiteral("clip")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
    file.close();

    ASSERT_TRUE(engine.play(QFile::encodeName(file.fileName()).toStdString(), options(false)));
    EXPECT_TRUE(waitUntil([&] { return log.has(EngineEvent::OpenFailed); }, 5000));
    EXPECT_EQ(log.lastArg(EngineEvent::OpenFailed), AVERROR_STREAM_NOT_FOUND);
    EXPECT_FALSE(log.has(EngineEvent::Playing));
    EXPECT_FALSE(log.has(EngineEvent::EndOfStream));
}

// A file is read far ahead of its pace, so each frame is decoded while the one
// before it still waits to be painted; it is shown in its turn, not dropped.
TEST_F(MediaEngineTest, AFileReadAheadOfItsPacePaintsItsFramesInTurn)
{
    ASSERT_TRUE(playUntilPlaying(fileUrl(), false));
    vnmedia::VideoSurface* surface = engine.surface();
    ASSERT_NE(surface, nullptr);
    const qint64 paintedBefore = surface->framesPainted();
    const qint64 droppedBefore = surface->framesDropped();
    waitUntil([] { return false; }, 1200);
    const qint64 painted = surface->framesPainted() - paintedBefore;
    const qint64 dropped = surface->framesDropped() - droppedBefore;
    EXPECT_GE(painted, 15) << "about 30 frames are due";
    // Loose for a loaded machine; missing every other frame fails it.
    EXPECT_LE(dropped * 4, painted) << dropped << " dropped";
}

TEST_F(MediaEngineTest, PauseResumeAndSpeedDrivePlayTime)
{
    ASSERT_TRUE(playUntilPlaying(fileUrl(), false));
    auto advanceOver = [&](int wallMs) {
        const qint64 before = engine.playTimeMs();
        QElapsedTimer timer;
        timer.start();
        waitUntil([&] { return timer.elapsed() >= wallMs; }, wallMs + 1000);
        return engine.playTimeMs() - before;
    };
    // Bounds are loose: a loaded machine may decode late, but never runs ahead of the pace.
    const qint64 normal = advanceOver(400);
    EXPECT_GT(normal, 100);
    EXPECT_LT(normal, 600);

    engine.pause();
    EXPECT_TRUE(engine.isPaused());
    advanceOver(50); // the frame being shown when paused may still land
    EXPECT_LE(advanceOver(300), 0);

    engine.resume();
    EXPECT_FALSE(engine.setSpeed(0));
    EXPECT_FALSE(engine.setSpeed(-1));
    ASSERT_TRUE(engine.setSpeed(4));
    const qint64 fast = advanceOver(400);
    EXPECT_GT(fast, 2 * normal);
    EXPECT_LT(fast, 2200);
}

TEST_F(MediaEngineTest, SnapshotIsAJpegAtTheStreamsOwnSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.jpg");
    EXPECT_FALSE(engine.snapshot(path)); // nothing shown yet
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(playUntilPlaying(fileUrl(), false));
    ASSERT_TRUE(engine.snapshot(path));
    QImage shot;
    ASSERT_TRUE(shot.load(path, "JPG"));
    // Painted into a 320x240 window, but the picture keeps the stream's 640x360.
    EXPECT_EQ(shot.size(), QSize(640, 360));
    EXPECT_FALSE(engine.snapshot(dir.filePath("no/such/folder/shot.jpg")));
}

TEST_F(MediaEngineTest, RecordingRemuxesTheStreamIntoAnMp4)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rec.mp4");
    EXPECT_FALSE(engine.startRecord(path)); // no stream
    ASSERT_TRUE(engine.setSpeed(4));
    ASSERT_TRUE(playUntilPlaying(fileUrl(), false));
    ASSERT_TRUE(engine.startRecord(path));
    EXPECT_TRUE(engine.isRecording());
    EXPECT_FALSE(engine.startRecord(dir.filePath("second.mp4")));
    ASSERT_TRUE(waitUntil([&] { return log.lastArg(EngineEvent::RecordProgress) >= 3; }, 5000));
    ASSERT_TRUE(engine.stopRecord());
    EXPECT_FALSE(engine.isRecording());
    EXPECT_FALSE(QFile::exists(path + ".part"));

    bool hasVideo = false;
    const double seconds = fileDurationSeconds(path, &hasVideo);
    EXPECT_TRUE(hasVideo);
    EXPECT_GE(seconds, 2.9);
    EXPECT_LE(seconds, 3.6);
    EXPECT_FALSE(engine.stopRecord());
}

// The stretches of a recorded day play one after another; a recording asked to go on
// across them makes one file, as long as the streams fit the file.
TEST_F(MediaEngineTest, ARecordingGoesOnIntoTheNextPlayOnlyWhenAskedAndWhenItFits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(engine.setSpeed(4));
    EngineOptions keep = options(false);
    keep.keepRecording = true;
    auto playings = [&] {
        std::lock_guard<std::mutex> lock(log.mutex);
        return std::count(log.events.begin(), log.events.end(), EngineEvent::Playing);
    };
    auto forget = [&] {
        std::lock_guard<std::mutex> lock(log.mutex);
        log.events.clear();
        log.firstArgs.clear();
    };

    // Two plays of the ten-second clip, the second carried on: one file of both.
    const QString both = dir.filePath("both.mp4");
    ASSERT_TRUE(playUntilPlaying(fileUrl(), false));
    ASSERT_TRUE(engine.startRecord(both));
    ASSERT_TRUE(waitUntil([&] { return log.has(EngineEvent::EndOfStream); }, 8000));
    ASSERT_TRUE(engine.play(fileUrl(), keep));
    EXPECT_TRUE(engine.isRecording());
    ASSERT_TRUE(waitUntil([&] { return playings() == 2; }, 8000));
    ASSERT_TRUE(waitUntil([&] { return log.lastArg(EngineEvent::RecordProgress) >= 13; }, 8000));
    ASSERT_TRUE(engine.stopRecord());
    EXPECT_FALSE(log.has(EngineEvent::RecordingEnded));

    // Not asked: the next play ends the recording and keeps its file. It starts at once, while the
    // clip still plays: checking the first file here could outlast the clip on a loaded machine.
    forget();
    const QString alone = dir.filePath("alone.mp4");
    ASSERT_TRUE(engine.startRecord(alone));
    ASSERT_TRUE(waitUntil([&] { return log.lastArg(EngineEvent::RecordProgress) >= 1; }, 5000));
    ASSERT_TRUE(engine.play(fileUrl(), options(false)));
    EXPECT_FALSE(engine.isRecording());
    EXPECT_TRUE(QFile::exists(alone));

    // A stream of another picture size cannot go on in the file: the recording ends, its file kept.
    ASSERT_TRUE(waitUntil([&] { return playings() == 1; }, 8000));
    forget();
    const QString small = dir.filePath("small.mp4");
    QString error;
    ASSERT_TRUE(vntest::runTool("ffmpeg",
        { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=2", "-c:v",
            "libx264", "-pix_fmt", "yuv420p", small },
        nullptr, &error))
        << error.toStdString();
    const QString cut = dir.filePath("cut.mp4");
    ASSERT_TRUE(engine.startRecord(cut));
    ASSERT_TRUE(waitUntil([&] { return log.lastArg(EngineEvent::RecordProgress) >= 1; }, 5000));
    ASSERT_TRUE(engine.play(small.toStdString(), keep));
    ASSERT_TRUE(waitUntil([&] { return log.has(EngineEvent::RecordingEnded); }, 8000));
    EXPECT_EQ(log.lastArg(EngineEvent::RecordingEnded), 1);
    EXPECT_FALSE(engine.isRecording());
    EXPECT_TRUE(QFile::exists(cut));
    EXPECT_FALSE(QFile::exists(cut + ".part"));

    bool hasVideo = false;
    const double seconds = fileDurationSeconds(both, &hasVideo);
    EXPECT_TRUE(hasVideo);
    EXPECT_GE(seconds, 12.9);
    EXPECT_LE(seconds, 15.0);
    EXPECT_EQ(vntest::decodeErrors(both).toStdString(), "");
}

// Record pressed while the stream is still opening (between two stretches of a day, say): the
// recording starts with the stream's first packets instead of failing.
TEST_F(MediaEngineTest, ARecordingAskedForWhileTheStreamOpensStartsWithIt)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.ts");
    QString error;
    ASSERT_TRUE(vntest::runTool("ffmpeg",
        { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3", "-c:v",
            "libx264", "-pix_fmt", "yuv420p", "-f", "mpegts", clip },
        nullptr, &error))
        << error.toStdString();
    // The engine waits in its open until something writes into the pipe.
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(engine.setSpeed(4));
    ASSERT_TRUE(engine.play(pipe.toStdString(), options(false)));
    const QString path = dir.filePath("rec.mp4");
    EXPECT_TRUE(engine.startRecord(path));
    EXPECT_TRUE(engine.isRecording());
    EXPECT_FALSE(engine.startRecord(dir.filePath("second.mp4")));

    std::thread writer([&] {
        QFile in(clip);
        QFile out(pipe);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    });
    const bool ended = waitUntil([&] { return log.has(EngineEvent::EndOfStream); }, 10000);
    writer.join();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(log.has(EngineEvent::RecordingEnded));
    ASSERT_TRUE(engine.stopRecord());
    bool hasVideo = false;
    EXPECT_GE(fileDurationSeconds(path, &hasVideo), 2.5);
    EXPECT_TRUE(hasVideo);
    EXPECT_EQ(vntest::decodeErrors(path).toStdString(), "");

    // Stopped before its stream came, it leaves no file.
    const QString pipe2 = dir.filePath("pipe2");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe2).constData(), 0600), 0);
    ASSERT_TRUE(engine.play(pipe2.toStdString(), options(false)));
    const QString never = dir.filePath("never.mp4");
    EXPECT_TRUE(engine.startRecord(never));
    EXPECT_FALSE(engine.stopRecord());
    EXPECT_FALSE(engine.isRecording());
    std::thread opener([&] {
        QFile out(pipe2);
        out.open(QIODevice::WriteOnly);
    });
    engine.stop();
    opener.join();
    EXPECT_FALSE(QFile::exists(never));
    EXPECT_FALSE(QFile::exists(never + ".part"));
}

// The next stretch of a day may begin a little before the last one ended, or right where it
// ended with its first picture shown later than it is decoded: the file keeps its pictures in
// order across the seam instead of stepping back in time.
TEST_F(MediaEngineTest, ARecordingAcrossStretchesKeepsItsPicturesInOrderAtTheSeam)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.ts");
    auto makeClip = [](const QString& clip, const char* offset) {
        QString error;
        const bool made = vntest::runTool("ffmpeg",
            { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3", "-c:v",
                "libx264", "-preset", "veryfast", "-g", "25", "-pix_fmt", "yuv420p", "-output_ts_offset", offset, "-f",
                "mpegts", clip },
            nullptr, &error);
        EXPECT_TRUE(made) << error.toStdString();
        return made;
    };
    // Cut after a picture shown five frames after it is decoded, before the frames shown ahead of it.
    const QString whole = dir.filePath("whole.ts");
    ASSERT_TRUE(makeClip(whole, "0"));
    QString error;
    ASSERT_TRUE(vntest::runTool(
        "ffmpeg", { "-v", "error", "-nostdin", "-y", "-i", whole, "-c", "copy", "-frames:v", "72", "-f", "mpegts", first },
        nullptr, &error))
        << error.toStdString();
    ASSERT_TRUE(engine.setSpeed(4));
    EngineOptions keep = options(false);
    keep.keepRecording = true;
    auto played = [&](const QString& clip) {
        {
            std::lock_guard<std::mutex> lock(log.mutex);
            log.events.clear();
            log.firstArgs.clear();
        }
        return engine.play(clip.toStdString(), keep)
            && waitUntil([&] { return log.has(EngineEvent::EndOfStream); }, 10000);
    };
    // Overlapping by 0.4 s, and following on where the cut clip ends.
    for (const char* offset : { "2.6", "2.88" }) {
        SCOPED_TRACE(offset);
        const QString second = dir.filePath(QStringLiteral("second-%1.ts").arg(offset));
        ASSERT_TRUE(makeClip(second, offset));
        const QString path = dir.filePath(QStringLiteral("rec-%1.mp4").arg(offset));
        ASSERT_TRUE(engine.play(first.toStdString(), keep));
        ASSERT_TRUE(engine.startRecord(path));
        ASSERT_TRUE(waitUntil([&] { return log.has(EngineEvent::EndOfStream); }, 10000));
        ASSERT_TRUE(played(second));
        ASSERT_TRUE(engine.stopRecord());
        bool hasVideo = false;
        EXPECT_GE(fileDurationSeconds(path, &hasVideo), 5.0);
        EXPECT_EQ(vntest::decodeErrors(path).toStdString(), "");
        engine.stop();
        std::lock_guard<std::mutex> lock(log.mutex);
        log.events.clear();
        log.firstArgs.clear();
    }
}

TEST_F(MediaEngineTest, StoppingWhileConnectingReturnsAtOnce)
{
    // Accepts connections (in the backlog) and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(engine.play("http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/live.flv"));
    QThread::msleep(150);
    QElapsedTimer timer;
    timer.start();
    engine.stop();
    EXPECT_LT(timer.elapsed(), 400);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(log.has(EngineEvent::OpenFailed));
    EXPECT_FALSE(log.has(EngineEvent::Playing));
}

TEST_F(MediaEngineTest, PlayAndStopFromTwoThreadsAtOnce)
{
    // Connections wait in the backlog, so every session lives until it is stopped.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/live.flv";
    // One thread plays while two stop: none may wait for a thread another already waited for.
    std::atomic<int> done { 0 };
    std::vector<std::thread> callers;
    callers.emplace_back([&] {
        for (int i = 0; i < 600; ++i)
            engine.play(url);
        ++done;
    });
    for (int stopper = 0; stopper < 2; ++stopper) {
        callers.emplace_back([&] {
            for (int i = 0; i < 1200; ++i)
                engine.stop();
            ++done;
        });
    }
    if (!waitUntil([&] { return done.load() == int(callers.size()); }, 30000)) {
        for (std::thread& caller : callers)
            caller.detach();
        FAIL() << "a stop or play never returned";
    }
    for (std::thread& caller : callers)
        caller.join();
    engine.stop();
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(MediaEngineTest, SoundWithoutAnOutputDeviceIsReportedAndVideoStillPlays)
{
    engine.setVolume(130);
    EXPECT_EQ(engine.volume(), 100);
    engine.setMuted(true);
    EXPECT_TRUE(engine.isMuted());
    ASSERT_TRUE(playUntilPlaying(fileUrl(), false));
    waitUntil([&] { return log.has(EngineEvent::AudioUnavailable); }, 1000);
    EXPECT_EQ(log.has(EngineEvent::AudioUnavailable), !engine.audioOutputAvailable());
    EXPECT_TRUE(waitUntil([&] { return engine.framesDecoded() > 5; }, 3000));
}

} // namespace
