// Three seconds of live video of each platform's device from the demo cloud,
// recorded to MP4 and read back with FFmpeg.
#include "DemoLogin.h"
#include "PlayerSignalLog.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/MediaFileNames.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/ZRVideoManagerPlus.h"
#include "media/ZRVideoManagerPlusWork.h"
#include "provider/player/IMediaPlayer.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

namespace {

using vntest::FileSizeLimit;
using vntest::waitUntil;

// Time between starting and stopping a recording; expectThreeSecondsOfVideo accepts a span of 2 to
// 6 seconds around it.
constexpr int kRecordMs = 3000;
// A camera named with 100 Chinese characters (300 bytes encoded, more than a file name holds).
const QString kLongName = QString(100, QChar(0x95E8)); // 门

// What FFmpeg finds in a file: video packets and the span their timestamps cover.
struct ReadBack {
    bool opened = false;
    int videoPackets = 0;
    double videoSeconds = 0;
};

// If the file cannot be opened, this returns opened false with zero counts; if it opens but has no
// video stream, the counts stay zero.
ReadBack readBack(const QString& path)
{
    ReadBack result;
    AVFormatContext* format = nullptr;
    // encodeName turns the path into the local 8-bit encoding, so names with non-ASCII characters
    // such as kLongName reach FFmpeg intact.
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return result;
    // Packets are read only when stream info was found; otherwise opened stays false and the file
    // is just closed.
    result.opened = avformat_find_stream_info(format, nullptr) >= 0;
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (result.opened && video >= 0) {
        const AVRational base = format->streams[video]->time_base;
        int64_t first = AV_NOPTS_VALUE;
        int64_t last = AV_NOPTS_VALUE;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video && packet->pts != AV_NOPTS_VALUE) {
                ++result.videoPackets;
                // A minimum and maximum are kept rather than the first and last packet, because
                // video packets in file order need not have rising pts.
                first = first == AV_NOPTS_VALUE ? packet->pts : std::min(first, packet->pts);
                last = last == AV_NOPTS_VALUE ? packet->pts : std::max(last, packet->pts);
            }
            // Each packet is unreferenced so the same AVPacket can be reused on the next read.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        // The span is in stream time-base units, e.g. pts 0 to 270000 at 1/90000 gives 3.0
        // seconds; if no video packet had a pts, it stays 0.
        if (first != AV_NOPTS_VALUE)
            result.videoSeconds = double(last - first) * av_q2d(base);
    }
    // This runs on every path after a successful open, including when stream info failed.
    avformat_close_input(&format);
    return result;
}

class RecordingIntegrationTest : public vntest::MediaCloudTest {
protected:
    static void SetUpTestSuite()
    {
        MediaCloudTest::SetUpTestSuite();
        // Init must succeed before any player in the suite is created; the config folder
        // deliberately does not exist.
        ASSERT_EQ(pel::IMediaPlayer::Init("demoAppId001", "demoAppKey0000000001", "/nonexistent/etc/"), 0);
    }
    void SetUp() override
    {
        useDemoTokens(*media);
        ClearCameraInfo();
        ClearVideoLiveInfos();
        ASSERT_TRUE(folders.isValid());
        // Recordings land in folders/record, which the tests later list and compare against.
        Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(folders.filePath("record").toStdString());
    }
    void TearDown() override { ClearCameraInfo(); }

    // Checks that the file opens, holds more than 10 video packets, and spans 2.0 to 6.0 seconds.
    void expectThreeSecondsOfVideo(const QString& path)
    {
        const ReadBack file = readBack(path);
        ASSERT_TRUE(file.opened) << path.toStdString();
        EXPECT_GT(file.videoPackets, 10);
        EXPECT_GE(file.videoSeconds, 2.0) << path.toStdString();
        EXPECT_LE(file.videoSeconds, 6.0) << path.toStdString();
    }

    QTemporaryDir folders;
};

TEST_F(RecordingIntegrationTest, SdkDeviceRecordingIsAPlayableMp4)
{
    const QString device = vntest::MediaCloud::kOnlineDevice;
    prepare(device, QSize(320, 180));
    CameraInfo info;
    info.deviceId = device;
    // The 100-character name takes 300 bytes encoded, more than a file name holds, so the file
    // names below can only keep a prefix of it.
    info.name = kLongName;
    info.factoryType = 0;
    info.status = 1;
    SetCameraInfo(device, info);
    VideoManagerPlus player(4);
    PlayerSignalLog log(&player);
    player.AttachWindow(&window);
    player.Play(device);
    // A snapshot or recording is only attempted once the stream reports playing.
    ASSERT_TRUE(waitUntil([&] { return log.has(PLAY_STATUS_PLAYING); }, 8000));

    const QString shot = MediaFileNames::snapshotPath(folders.path(), kLongName, QDateTime::currentDateTime());
    EXPECT_EQ(player.ScreenShot(shot), 0);
    // Only the first 32 characters (96 bytes encoded) are required to survive at the start of the
    // file name.
    EXPECT_TRUE(QFileInfo(shot).fileName().startsWith(kLongName.left(32)));
    ASSERT_EQ(player.StartRecord(), 0);
    waitUntil([] { return false; }, kRecordMs);
    EXPECT_EQ(player.StopRecord(), 0);
    // Two records are expected: the start report and the end report; the path is taken from the
    // start report.
    ASSERT_TRUE(waitUntil([&] { return log.records.size() == 2; }, 3000));
    const QString path = log.records.front().path;
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folders.filePath("record")).absolutePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(kLongName.left(32)));
    expectThreeSecondsOfVideo(path);
    player.Stop();
}

TEST_F(RecordingIntegrationTest, SecondPlatformDeviceRecordingIsAPlayableMp4)
{
    const QString device = QStringLiteral("zr-demo-0001");
    prepare(device, QSize(320, 180));
    CameraInfo camera = demoCamera(*media, device, 3);
    camera.name = kLongName;
    SetCameraInfo(device, camera);
    ZRVideoManagerPlus player(nullptr, 6);
    PlayerSignalLog log(&player);
    player.attachWindow(&window);
    // The window reaches the worker thread before the play binds it.
    QMetaObject::invokeMethod(
        player.getWorker(), [] {}, Qt::BlockingQueuedConnection);
    player.play(device);
    ASSERT_TRUE(waitUntil([&] { return log.has(PLAY_STATUS_PLAYING); }, 8000));

    QSignalSpy shots(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalScreenShotFinish);
    // Each poll that has not yet seen a successful finish signal asks for another snapshot, so the
    // attempt repeats until one succeeds or 4 seconds pass.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!shots.isEmpty() && shots.last().at(0).toInt() == 0)
                return true;
            player.screenShot(MediaFileNames::snapshotPath(folders.path(), kLongName, QDateTime::currentDateTime()));
            return false;
        },
        4000));
    // The second argument of the finish signal is the written file path.
    EXPECT_TRUE(QFileInfo::exists(shots.last().at(1).toString()));
    player.startRecord();
    // This player reports the start result asynchronously, so the test waits for the first record
    // and requires a result of 0.
    ASSERT_TRUE(waitUntil([&] { return !log.records.empty(); }, 3000));
    ASSERT_EQ(log.records.front().result, 0);
    waitUntil([] { return false; }, kRecordMs);
    player.stopRecord();
    ASSERT_TRUE(waitUntil([&] { return log.records.size() == 2; }, 3000));
    EXPECT_EQ(log.records.back().result, 0);
    // The file is located by its _zr.mp4 suffix, and exactly one must exist in the record folder.
    const QStringList files = QDir(folders.filePath("record")).entryList({ "*_zr.mp4" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.front().startsWith(kLongName.left(32)));
    expectThreeSecondsOfVideo(QDir(folders.filePath("record")).filePath(files.front()));
    player.stop();
}

// The disk fills while a camera of each platform is recorded: the recording ends at the
// failed write, shown as ended (the start and the end reported, the window's recording state
// cleared), the cause and the kept file told, and the file plays to its end.
TEST_F(RecordingIntegrationTest, AFailedWriteEndsTheRecordingAndTellsTheCauseAndTheKeptFile)
{
    const QString sdkDevice = vntest::MediaCloud::kOnlineDevice;
    const QString zrDevice = QStringLiteral("zr-demo-0001");
    prepare(sdkDevice, QSize(320, 180));
    ASSERT_TRUE(media->setStreamMode(zrDevice, "normal"));
    CameraInfo sdkCamera;
    sdkCamera.deviceId = sdkDevice;
    sdkCamera.name = QStringLiteral("Lobby");
    sdkCamera.status = 1;
    SetCameraInfo(sdkDevice, sdkCamera);
    SetCameraInfo(zrDevice, demoCamera(*media, zrDevice, 3));
    VideoManagerPlus sdk(4);
    ZRVideoManagerPlus zr(nullptr, 6);
    // The second player gets its own window, so both can play at once.
    QWidget zrWindow;
    zrWindow.resize(320, 180);
    zrWindow.show();
    PlayerSignalLog sdkLog(&sdk);
    PlayerSignalLog zrLog(&zr);
    sdk.AttachWindow(&window);
    zr.attachWindow(&zrWindow);
    QMetaObject::invokeMethod(
        zr.getWorker(), [] {}, Qt::BlockingQueuedConnection);
    sdk.Play(sdkDevice);
    zr.play(zrDevice);
    ASSERT_TRUE(waitUntil([&] { return sdkLog.has(PLAY_STATUS_PLAYING) && zrLog.has(PLAY_STATUS_PLAYING); }, 8000));

    // The spy is created before recording starts, so no write-failure signal is missed.
    QSignalSpy failures(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalRecordWriteFailed);
    {
        // Limits file size to 98304 bytes only inside this block; both recordings must end within
        // 30 seconds while the limit holds, and it is lifted when the block exits.
        const FileSizeLimit limit(96 * 1024);
        ASSERT_EQ(sdk.StartRecord(), 0);
        zr.startRecord();
        ASSERT_TRUE(waitUntil([&] { return sdkLog.records.size() == 2 && zrLog.records.size() == 2; }, 30000))
            << "a recording went on after its write failed";
    }
    for (const PlayerSignalLog* log : { &sdkLog, &zrLog }) {
        EXPECT_TRUE(log->records.front().start);
        EXPECT_EQ(log->records.front().result, 0);
        EXPECT_FALSE(log->records.back().start);
        // A failed write must be reported as an ordinary end with result 0, not as a failed stop.
        EXPECT_EQ(log->records.back().result, 0) << "ended, not a failed stop";
    }
    // The indices 4 and 6 are the numbers the two players were constructed with; neither window
    // may still be marked as recording.
    EXPECT_FALSE(GetLiveRecordState(4));
    EXPECT_FALSE(GetLiveRecordState(6));
    // Exactly one failure is expected per player.
    ASSERT_EQ(failures.size(), 2);
    const QStringList files = QDir(folders.filePath("record")).entryList({ "*.mp4" }, QDir::Files);
    EXPECT_EQ(files.size(), 2);
    for (const QList<QVariant>& failure : failures) {
        // The first argument is the cause code and the second is the path of the file that was
        // kept.
        EXPECT_EQ(failure.at(0).toInt(), PLAY_APP_CODE_FILE_TOO_LARGE);
        const QString kept = failure.at(1).toString();
        EXPECT_TRUE(files.contains(QFileInfo(kept).fileName())) << kept.toStdString();
        // An empty string from decodeErrors means decoding the kept file reported no errors.
        EXPECT_EQ(vntest::decodeErrors(kept).toStdString(), "");
        EXPECT_GT(readBack(kept).videoPackets, 0);
    }
    sdk.Stop();
    zr.stop();
}

} // namespace
