#include "DecodeFloor.h"

#include "provider/mediaengine/MediaInput.h"
#include "provider/mediaengine/StreamDecoder.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int stopRequested(void* flag)
{
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

void decode(
    const std::string& url, const vnmedia::EngineOptions& options, std::atomic<bool>& stop, DecodeFloor::Stream& result)
{
    const double cpuBefore = threadCpuSeconds();
    const auto start = Clock::now();
    AVFormatContext* format = nullptr;
    int rc = vnmedia::openMediaInput(&format, url, options, { &stopRequested, &stop });
    vnmedia::StreamDecoder video;
    vnmedia::StreamDecoder audio; // the engine decodes the sound even when it plays none
    if (rc >= 0 && !video.open(format, AVMEDIA_TYPE_VIDEO))
        rc = AVERROR_STREAM_NOT_FOUND;
    const bool hasAudio = rc >= 0 && audio.open(format, AVMEDIA_TYPE_AUDIO);
    if (rc >= 0) {
        const AVRational rate = format->streams[video.stream]->avg_frame_rate;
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
                if (isVideo && result.frames++ == 0)
                    result.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
    }
    if (rc < 0 && !stop.load())
        result.error = rc;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    result.cpuSeconds = threadCpuSeconds() - cpuBefore;
    result.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

std::vector<DecodeFloor::Stream> DecodeFloor::run(
    const std::vector<std::string>& urls, const std::string& caFile, int ms)
{
    vnmedia::EngineOptions options;
    options.live = true;
    options.caFile = caFile;
    std::atomic<bool> stop { false };
    std::vector<Stream> results(urls.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < urls.size(); ++i)
        threads.emplace_back(decode, std::cref(urls[i]), std::cref(options), std::ref(stop), std::ref(results[i]));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    return results;
}
