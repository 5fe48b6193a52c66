// Camera streams of every codec and container the cameras send, whole and
// damaged: each plays as far as it is playable, snapshots at its own size,
// and records into a file that decodes without a single error.
#include "MediaTestSupport.h"
#include "provider/mediaengine/MediaEngine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <set>

using vnmedia::EngineEvent;
using vnmedia::MediaEngine;
using vntest::decodeErrors;
using vntest::probeStream;
using vntest::runTool;
using vntest::waitUntil;

namespace {

// Cut37 keeps the first 37 percent of the file, RandomBytes overwrites 4096 bytes from its middle,
// and ResolutionChange appends a 480x272 segment whose time stamps start again.
enum class Damage { None, Cut37, RandomBytes, ResolutionChange };

struct Input {
    const char* codec; // h264, h265
    const char* container; // mp4, fmp4, flv-aac, flv-g711, ts
    Damage damage;
};

void PrintTo(const Input& input, std::ostream* out)
{
    *out << input.codec << " in " << input.container << ", damage " << int(input.damage);
}

// The damages array is indexed by the enum's value, so its order has to follow Damage. Hyphens
// become underscores because gtest test names allow only letters, digits and underscores: h264,
// flv-aac and Cut37 give h264_flv_aac_Cut37.
std::string nameOf(const ::testing::TestParamInfo<Input>& info)
{
    static const char* damages[] = { "Whole", "Cut37", "RandomBytes", "ResolutionChange" };
    std::string name
        = std::string(info.param.codec) + "_" + info.param.container + "_" + damages[int(info.param.damage)];
    for (char& c : name)
        c = c == '-' ? '_' : c;
    return name;
}

// What one play of a file gave.
struct Outcome {
    std::mutex mutex;
    std::set<EngineEvent> events;
    // Set inside the event handler and read by the test, hence atomic.
    std::atomic<bool> recording { false };
    bool has(EngineEvent event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events.count(event) > 0;
    }
};

// Each parameter gets its own temporary folder and engine; members are destroyed in reverse order,
// so the engine goes before the folder.
class MediaDamageTest : public ::testing::TestWithParam<Input> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Three seconds of test picture and tone in MPEG-TS, one key frame every 12 frames.
    void encodeSegment(const QString& codec, const QString& size, int seconds, const QString& out)
    {
        // Two generated inputs, a test picture at 25 frames a second and a 440 Hz tone at 16 kHz,
        // both lasting the given number of seconds.
        QStringList args { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
            QStringLiteral("testsrc2=size=%1:rate=25:duration=%2").arg(size).arg(seconds), "-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=440:sample_rate=16000:duration=%1").arg(seconds), "-pix_fmt", "yuv420p" };
        // H.264 gets a group of 12 frames through -g; H.265 gets a key frame every 12 frames, with
        // closed groups, through x265's own parameters.
        if (codec == "h264")
            args << "-c:v"
                 << "libx264"
                 << "-preset"
                 << "veryfast"
                 << "-g"
                 << "12";
        else
            args << "-c:v"
                 << "libx265"
                 << "-preset"
                 << "ultrafast"
                 << "-x265-params"
                 << "keyint=12:min-keyint=12:open-gop=0:log-level=error";
        args << "-c:a"
             << "aac"
             << "-b:a"
             << "32k"
             << "-f"
             << "mpegts" << out;
        QString error;
        // A failed ASSERT here returns only from this helper.
        ASSERT_TRUE(runTool("ffmpeg", args, nullptr, &error)) << error.toStdString();
    }

    QString makeInput(const Input& input)
    {
        const QString codec = input.codec;
        const QString source = path("source.ts");
        encodeSegment(codec, "320x240", 3, source);
        // MPEG-TS can be joined byte for byte, so appending the second file gives one stream that
        // changes size midway.
        if (input.damage == Damage::ResolutionChange) {
            // A camera that restarts its encoder at another size: the second part's
            // time stamps start again at zero and overlap the first's.
            const QString second = path("second.ts");
            encodeSegment(codec, "480x272", 2, second);
            QFile out(source);
            QFile tail(second);
            // An empty result makes the test fail at its check of the file name.
            if (!out.open(QIODevice::Append) || !tail.open(QIODevice::ReadOnly))
                return QString();
            out.write(tail.readAll());
        }
        const QString container = input.container;
        QString file = source;
        if (container != "ts") {
            // The name takes the container before its hyphen, with fmp4 read as mp4: flv-aac and
            // flv-g711 give input.flv, mp4 and fmp4 give input.mp4.
            file = path("input." + QString(container).section('-', 0, 0).replace("fmp4", "mp4"));
            QStringList args { "-v", "error", "-nostdin", "-y", "-i", source, "-c:v", "copy" };
            // G.711 is written as A-law at 8000 Hz mono; every other container copies the AAC
            // sound.
            if (container == "flv-g711")
                args << "-c:a"
                     << "pcm_alaw"
                     << "-ar"
                     << "8000"
                     << "-ac"
                     << "1";
            else
                args << "-c:a"
                     << "copy";
            // AAC in MPEG-TS carries ADTS headers, which MP4 does not store, so both MP4 forms
            // convert them.
            if (container.contains("mp4"))
                args << "-bsf:a"
                     << "aac_adtstoasc";
            // Fragmented at each key frame behind an empty index, so the file plays without an
            // index at its end.
            if (container == "fmp4")
                args << "-movflags"
                     << "frag_keyframe+empty_moov";
            args << "-f" << (container.startsWith("flv") ? "flv" : "mp4") << file;
            QString error;
            if (!runTool("ffmpeg", args, nullptr, &error)) {
                ADD_FAILURE() << error.toStdString();
                return QString();
            }
        }
        QFile damaged(file);
        if (!damaged.open(QIODevice::ReadWrite))
            return QString();
        if (input.damage == Damage::Cut37) {
            // A 100000-byte file, say, is cut to 37000 bytes.
            damaged.resize(damaged.size() * 37 / 100);
        } else if (input.damage == Damage::RandomBytes) {
            QByteArray noise(4096, Qt::Uninitialized);
            // Seeded, so every run writes the same noise.
            QRandomGenerator random(19);
            for (char& c : noise)
                c = char(random.bounded(256));
            damaged.seek(damaged.size() / 2);
            damaged.write(noise);
        }
        return file;
    }

    // Plays the file at four times its pace, recording from the first frame on.
    void play(const QString& file, const QString& recording, Outcome& outcome)
    {
        // The engine and outcome are captured by reference, so outcome has to outlive the play; a
        // Playing event starts the recording before that event is logged.
        engine.setEventHandler([&](std::uint64_t, EngineEvent event, int, int) {
            if (event == EngineEvent::Playing)
                outcome.recording = engine.startRecord(recording);
            std::lock_guard<std::mutex> lock(outcome.mutex);
            outcome.events.insert(event);
        });
        // At four times the pace the three-second clip, or five seconds with the appended part,
        // ends in about a second.
        ASSERT_TRUE(engine.setSpeed(4));
        vnmedia::EngineOptions options;
        options.openTimeoutMs = 5000;
        ASSERT_TRUE(engine.play(file.toStdString(), options));
        // Any of the three ending events ends the wait, bounded at 15 seconds.
        ASSERT_TRUE(waitUntil(
            [&] {
                return outcome.has(EngineEvent::EndOfStream) || outcome.has(EngineEvent::StreamBroken)
                    || outcome.has(EngineEvent::OpenFailed);
            },
            15000));
    }

    QTemporaryDir dir;
    MediaEngine engine;
};

TEST_P(MediaDamageTest, PlaysSnapshotsAndRecordsAsFarAsPlayable)
{
    const Input input = GetParam();
    const QString file = makeInput(input);
    ASSERT_FALSE(file.isEmpty());
    const QString recording = path("recording.mp4");
    Outcome outcome;
    play(file, recording, outcome);

    // An MP4 keeps its index at the end: cut short, nothing of it can be played.
    const bool playable = !(QString(input.container) == "mp4" && input.damage == Damage::Cut37);
    ASSERT_EQ(outcome.has(EngineEvent::Playing), playable);
    if (!playable) {
        EXPECT_TRUE(outcome.has(EngineEvent::OpenFailed));
        EXPECT_FALSE(engine.snapshot(path("shot.jpg")));
        return;
    }
    ASSERT_TRUE(engine.snapshot(path("shot.jpg")));
    QImage shot(path("shot.jpg"));
    // After a resolution change either size may be the one shown last.
    EXPECT_TRUE(shot.size() == QSize(320, 240) || shot.size() == QSize(480, 272))
        << shot.width() << "x" << shot.height();

    ASSERT_TRUE(outcome.recording.load());
    EXPECT_TRUE(engine.stopRecord());
    ASSERT_TRUE(QFile::exists(recording));
    EXPECT_FALSE(QFile::exists(recording + ".part"));
    EXPECT_EQ(decodeErrors(recording).toStdString(), "");
    // ffprobe names H.265 hevc.
    EXPECT_EQ(probeStream(recording, "v", "codec_name"), input.codec == QString("h264") ? "h264" : "hevc");
    // G.711 has no place in MP4: the recording carries the sound as AAC.
    EXPECT_EQ(probeStream(recording, "a", "codec_name"), "aac");
    if (input.damage == Damage::ResolutionChange) {
        // ffprobe lists each decoded frame's width; a 480 among them shows the recording followed
        // the size change.
        QString widths;
        runTool("ffprobe",
            { "-v", "error", "-select_streams", "v:0", "-show_entries", "frame=width", "-of", "csv=p=0", recording },
            &widths);
        EXPECT_TRUE(widths.contains("480")) << "the recording goes on at the new size";
    }
}

// Eight codec and container pairs times four damages give 32 cases.
std::vector<Input> inputs()
{
    const std::pair<const char*, const char*> kinds[] = { { "h264", "mp4" }, { "h264", "fmp4" }, { "h264", "flv-aac" },
        { "h264", "flv-g711" }, { "h264", "ts" }, { "h265", "mp4" }, { "h265", "fmp4" }, { "h265", "ts" } };
    std::vector<Input> all;
    for (const auto& [codec, container] : kinds) {
        for (Damage damage : { Damage::None, Damage::Cut37, Damage::RandomBytes, Damage::ResolutionChange })
            all.push_back({ codec, container, damage });
    }
    return all;
}

// FLV cannot carry H.265 (the FFmpeg of this platform writes no such FLV), so it is not among the inputs.
INSTANTIATE_TEST_SUITE_P(CodecContainerDamage, MediaDamageTest, ::testing::ValuesIn(inputs()), nameOf);

// Files that are no stream at all fail to open, and nothing is recorded.
TEST(MediaDamageTest, EmptyAndGarbageFilesFailToOpen)
{
    // empty.mp4 has zero bytes; garbage.flv holds 65536 seeded random bytes.
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.mp4"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile garbage(dir.filePath("garbage.flv"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    QRandomGenerator random(7);
    for (int i = 0; i < 65536; ++i)
        garbage.putChar(char(random.bounded(256)));
    garbage.close();
    for (const QString& file : { empty.fileName(), garbage.fileName() }) {
        SCOPED_TRACE(file.toStdString());
        // A new engine per file, so one file's events never mix with the other's.
        MediaEngine engine;
        Outcome outcome;
        engine.setEventHandler([&](std::uint64_t, EngineEvent event, int, int) {
            std::lock_guard<std::mutex> lock(outcome.mutex);
            outcome.events.insert(event);
        });
        ASSERT_TRUE(engine.play(file.toStdString()));
        ASSERT_TRUE(waitUntil([&] { return outcome.has(EngineEvent::OpenFailed); }, 5000));
        EXPECT_FALSE(outcome.has(EngineEvent::Playing));
        EXPECT_FALSE(engine.startRecord(dir.filePath("rec.mp4")));
        EXPECT_FALSE(engine.snapshot(dir.filePath("shot.jpg")));
    }
}

} // namespace
