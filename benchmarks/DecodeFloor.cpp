/*
 * Measures the decode cost without the client. One thread per URL opens the stream and decodes
 * video and any audio through the media engine's helpers. The calling thread waits for every first
 * frame or the timeout, lets things settle, then samples process CPU and per-stream frame counts
 * over the window. Finally it stops and joins all threads.
 */
#include "DecodeFloor.h"

#include "ProcessUsage.h"
#include "provider/mediaengine/MediaInput.h"
#include "provider/mediaengine/StreamDecoder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int stopRequested(void* flag)
{
    // Returns 1 once the shared stop flag is set, 0 before.
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// What a decoding thread shares with the one measuring it.
struct Progress {
    std::atomic<long> frames { 0 };
    std::atomic<bool> done { false }; // ended or showed its first frame
};

void decode(const std::string& url, const vnmedia::EngineOptions& options, std::atomic<bool>& stop,
    Progress& progress, DecodeFloor::Stream& result)
{
    const auto start = Clock::now();
    AVFormatContext* format = nullptr;
    int rc = vnmedia::openMediaInput(&format, url, options, { &stopRequested, &stop });
    vnmedia::StreamDecoder video;
    vnmedia::StreamDecoder audio; // the engine decodes the sound even when it plays none
    // A stream with no openable video decoder records AVERROR_STREAM_NOT_FOUND as its error and
    // decodes nothing.
    if (rc >= 0 && !video.open(format, AVMEDIA_TYPE_VIDEO))
        rc = AVERROR_STREAM_NOT_FOUND;
    const bool hasAudio = rc >= 0 && audio.open(format, AVMEDIA_TYPE_AUDIO);
    if (rc >= 0) {
        const AVRational rate = format->streams[video.stream]->avg_frame_rate;
        // A zero denominator, meaning an unknown rate, gives 0 fps.
        result.nominalFps = rate.den > 0 ? av_q2d(rate) : 0;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (rc >= 0 && !stop.load()) {
        rc = av_read_frame(format, packet);
        const bool isVideo = rc >= 0 && packet->stream_index == video.stream;
        vnmedia::StreamDecoder* decoder
            = isVideo ? &video : (hasAudio && rc >= 0 && packet->stream_index == audio.stream ? &audio : nullptr);
        if (decoder && avcodec_send_packet(decoder->context, packet) >= 0) {
            while (avcodec_receive_frame(decoder->context, frame) >= 0) {
                // Post-increment: only the first video frame sets firstFrameMs and marks the
                // stream shown.
                if (isVideo && progress.frames++ == 0) {
                    result.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    progress.done = true;
                }
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
    }
    // An error after stop was requested is not recorded; end of stream, being a negative code, is
    // recorded as the error.
    if (rc < 0 && !stop.load())
        result.error = rc;
    // Also set on failure, so the wait for first pictures does not sit out the timeout for a
    // stream that ended.
    progress.done = true;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
}

double cpuSeconds()
{
    // The measuring thread only sleeps, so the process's time is the decoders'.
    return ProcessUsage::of(getpid()).cpuSeconds;
}

} // namespace

DecodeFloor::Run DecodeFloor::run(const std::vector<std::string>& urls, const std::string& caFile, int ms)
{
    vnmedia::EngineOptions options;
    options.live = true;
    options.caFile = caFile;
    std::atomic<bool> stop { false };
    Run run;
    run.streams.resize(urls.size());
    std::vector<Progress> progress(urls.size());
    const double launched = cpuSeconds();
    std::vector<std::thread> threads;
    for (size_t i = 0; i < urls.size(); ++i) {
        // Arguments go by reference; all these locals outlive the threads, which are joined before
        // run returns.
        threads.emplace_back(decode, std::cref(urls[i]), std::cref(options), std::ref(stop), std::ref(progress[i]),
            std::ref(run.streams[i]));
    }
    const auto allShown = [&] {
        return std::all_of(progress.begin(), progress.end(), [](const Progress& p) { return p.done.load(); });
    };
    const auto deadline = Clock::now() + std::chrono::milliseconds(SteadyWindow::kFirstPictureTimeoutMs);
    while (!allShown() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // CPU spent from launch until every stream showed a frame or the timeout passed.
    run.window.startCpuSeconds = cpuSeconds() - launched;
    std::this_thread::sleep_for(std::chrono::milliseconds(SteadyWindow::kSettleMs));

    std::vector<long> framesBefore;
    // Frame counts are snapshotted right before the window, so only frames decoded within it
    // count.
    for (const Progress& p : progress)
        framesBefore.push_back(p.frames.load());
    const double before = cpuSeconds();
    const auto windowStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    run.window.cpuSeconds = cpuSeconds() - before;
    run.window.seconds = std::chrono::duration<double>(Clock::now() - windowStart).count();
    for (size_t i = 0; i < urls.size(); ++i)
        run.streams[i].frames = progress[i].frames.load() - framesBefore[i];

    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    return run;
}
