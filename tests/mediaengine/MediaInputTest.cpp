// The player's way of opening a source and its decoders, as the player and
// the decoding benchmark share them.
#include "provider/mediaengine/MediaInput.h"
#include "MediaTestSupport.h"
#include "provider/mediaengine/StreamDecoder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

#include <atomic>
#include <thread>

using vnmedia::EngineOptions;
using vnmedia::StreamDecoder;

namespace {

// Interrupt callback that always answers 0, so it never cuts an open short; the first test pairs
// it with a null opaque pointer.
int never(void*)
{
    return 0;
}

class MediaInputTest : public vntest::MediaCloudTest {
protected:
    // Live mode plus the demo cloud's CA certificate path, shared by both tests.
    EngineOptions liveOptions() const
    {
        EngineOptions options;
        options.live = true;
        options.caFile = media->caFile();
        return options;
    }
};

TEST_F(MediaInputTest, ALiveStreamOpensWithShortProbingAndDecodesFrameAfterFrameOnOneThread)
{
    AVFormatContext* format = nullptr;
    int waits = 0;
    // The fourth argument is the interrupt pair (function, opaque) and the fifth a callback run at
    // each wait, counted here.
    const int rc = vnmedia::openMediaInput(&format, media->streamUrl(vntest::MediaCloud::kOnlineDevice), liveOptions(),
        { &never, nullptr }, [&] { ++waits; });
    ASSERT_GE(rc, 0) << rc;
    EXPECT_EQ(waits, 2); // the connection, then the stream head
    // Pins the short probing: 1 << 19 is 524288 bytes of probe data, with fps_probe_size left at
    // 0.
    EXPECT_EQ(format->probesize, 1 << 19);
    EXPECT_EQ(format->fps_probe_size, 0);

    StreamDecoder video;
    ASSERT_TRUE(video.open(format, AVMEDIA_TYPE_VIDEO));
    EXPECT_EQ(video.context->thread_count, 1);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int frames = 0;
    int64_t lastPts = AV_NOPTS_VALUE;
    bool ascending = true;
    // Stops at 30 frames or at the first read error or end of input; packets of other streams are
    // skipped, and after each accepted packet the inner loop drains every frame the decoder has
    // ready.
    while (frames < 30 && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == video.stream && avcodec_send_packet(video.context, packet) >= 0) {
            while (avcodec_receive_frame(video.context, frame) >= 0) {
                // Sticky: once any frame's best_effort_timestamp fails to exceed the previous one,
                // ascending stays false; the first frame passes because lastPts is still
                // AV_NOPTS_VALUE.
                ascending = ascending && (lastPts == AV_NOPTS_VALUE || frame->best_effort_timestamp > lastPts);
                lastPts = frame->best_effort_timestamp;
                EXPECT_GT(frame->width, 0);
                ++frames;
            }
        }
        // Releases the packet's data so the same packet can be filled by the next read.
        av_packet_unref(packet);
    }
    EXPECT_EQ(frames, 30);
    EXPECT_TRUE(ascending);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
}

TEST_F(MediaInputTest, AnInterruptEndsTheWaitForASilentSource)
{
    QTcpServer silent; // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::atomic<bool> abort { false };
    // The callback reads the atomic flag through its opaque pointer, so setting abort from this
    // thread is seen by the blocked open.
    const AVIOInterruptCB interrupt { [](void* flag) { return int(static_cast<std::atomic<bool>*>(flag)->load()); },
        &abort };
    AVFormatContext* format = nullptr;
    QElapsedTimer clock;
    clock.start();
    int rc = 0;
    // The open runs on its own thread because it blocks while the silent server never answers.
    std::thread opener([&] {
        rc = vnmedia::openMediaInput(
            &format, "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/live.flv", liveOptions(), interrupt);
    });
    // 300 ms lets the open connect and start waiting before the flag is raised.
    QThread::msleep(300);
    abort = true;
    opener.join();
    EXPECT_LT(rc, 0);
    // Under 3000 ms shows the interrupt, not some longer timeout, ended the wait.
    EXPECT_LT(clock.elapsed(), 3000);
    avformat_close_input(&format);
}

} // namespace
