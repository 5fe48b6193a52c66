#include "MediaEngine.h"

#include "AudioSink.h"
#include "FrameScaler.h"
#include "Mp4Recorder.h"
#include "NewFile.h"
#include "PictureFill.h"
#include "SurfaceLink.h"
#include "VideoSurface.h"
#include "provider/logbase/LogBase.h"
#include "provider/mediaengine/MediaInput.h"
#include "provider/mediaengine/StreamDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFile>

#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdarg>
#include <utility>

#include <unistd.h>

namespace vnmedia {

namespace {

constexpr const char* kTag = "MediaEngine";
using Clock = std::chrono::steady_clock;
// A frame due this soon is shown at once: the screen takes it at the GUI's next
// pass anyway, and a wait this short costs a thread wake-up for nearly every
// frame of a live stream, which arrives a few ms before it is due.
constexpr double kEarlyEnoughSeconds = 0.005;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

} // namespace

// FFmpeg reports what goes wrong while decoding only through its log. The
// decoder runs on the engine thread, so a count per thread tells which packet
// did not decode cleanly; nothing reaches the console.
static thread_local int t_decodeErrors = 0;

static void countErrors(void*, int level, const char*, va_list)
{
    if (level <= AV_LOG_ERROR)
        ++t_decodeErrors;
}

// State of one Play: shared between the engine thread and callers.
struct EngineSession {
    std::uint64_t tag = 0;
    std::uint64_t generation = 0; // set before the thread starts
    std::atomic<bool> abort { false };
    std::atomic<bool> finished { false }; // its thread is done and can be joined at once
    std::atomic<qint64> opStartMs { 0 };
    std::atomic<int> opTimeoutMs { 0 };
    std::atomic<bool> idle { false }; // not waiting on the source, so no stall
    std::atomic<qint64> playTimeMs { 0 };
    std::atomic<qint64> firstFrameEpochMs { 0 };
    std::atomic<qint64> framesDecoded { 0 };

    // Guarded by the engine mutex.
    AVCodecParameters* videoPar = nullptr;
    AVCodecParameters* audioPar = nullptr;
    AVRational videoTb { 1, 1 };
    AVRational audioTb { 1, 1 };
    std::unique_ptr<Mp4Recorder> recorder; // null or open
    QString pendingRecordPath; // asked for before the stream was known: opened with it
    int recordedSeconds = 0;
    AVFrame* lastFrame = nullptr; // the last shown frame as decoded, for snapshots

    // Engine thread only.
    double firstPts = NAN;
    double anchorPts = 0;
    Clock::time_point anchorWall;
    bool playing = false;
    int width = 0;
    int height = 0;
    FrameScaler scaler;
    std::unique_ptr<AudioSink> audio;
    bool audioTried = false;
    int audioVolume = -1;

    ~EngineSession()
    {
        avcodec_parameters_free(&videoPar);
        avcodec_parameters_free(&audioPar);
        av_frame_free(&lastFrame);
    }
    void beginWait(int timeoutMs)
    {
        opStartMs = steadyMs();
        opTimeoutMs = timeoutMs;
        idle = false;
    }
    static int interrupted(void* opaque)
    {
        auto* self = static_cast<EngineSession*>(opaque);
        if (self->abort.load())
            return 1;
        return !self->idle.load() && self->opTimeoutMs.load() > 0
            && steadyMs() - self->opStartMs.load() > self->opTimeoutMs.load();
    }
};

MediaEngine::MediaEngine()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_callback(&countErrors); });
}

MediaEngine::~MediaEngine()
{
    stop();
    std::vector<Retired> left;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        left.swap(m_retired);
    }
    for (Retired& retired : left)
        retired.thread.join();
}

void MediaEngine::setEventHandler(EventHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

bool MediaEngine::bindWindow(HWND window)
{
    if (!window)
        return false;
    auto create = [this, window = QPointer<QWidget>(window)] {
        if (!window)
            return;
        auto* surface = new VideoSurface(window);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_surface)
            m_surface->deleteLater();
        m_surface = surface;
        m_link = surface->link();
        m_link->restart(m_generation, m_playStartMs);
    };
    // Never wait for the GUI thread here: it may itself be waiting for the caller.
    if (QThread::currentThread() == window->thread())
        create();
    else
        QMetaObject::invokeMethod(window, create, Qt::QueuedConnection);
    return true;
}

VideoSurface* MediaEngine::surface() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_surface.data();
}

void MediaEngine::endSession(bool all, std::vector<std::thread>& toJoin)
{
    // Under the engine mutex.
    if (m_session) {
        m_session->abort = true;
        // The file is finished here, not when the session's thread lets go of it.
        endRecording(*m_session);
    }
    if (m_thread.joinable())
        m_retired.push_back({ std::move(m_thread), m_session });
    m_session.reset();
    // A play ended from its own thread (an event handler) cannot wait for itself.
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if (it->thread.get_id() != std::this_thread::get_id() && (all || it->session->finished.load())) {
            toJoin.push_back(std::move(it->thread));
            it = m_retired.erase(it);
        } else {
            ++it;
        }
    }
}

void MediaEngine::settle(std::vector<std::thread>& toJoin)
{
    m_wake.notify_all();
    // An event already on its way is delivered before this returns; later ones find their play ended.
    {
        std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
    }
    for (std::thread& thread : toJoin)
        thread.join();
}

bool MediaEngine::play(const std::string& url, const EngineOptions& options, std::uint64_t tag)
{
    if (url.empty()) {
        stop();
        return false;
    }
    auto session = std::make_shared<EngineSession>();
    session->tag = tag;
    std::vector<std::thread> toJoin;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (options.keepRecording && m_session && (m_session->recorder || !m_session->pendingRecordPath.isEmpty())) {
            session->recorder = std::move(m_session->recorder);
            session->pendingRecordPath = m_session->pendingRecordPath;
            session->recordedSeconds = m_session->recordedSeconds;
        }
        // The thread of the play replaced here ends by itself; a later stop waits for it.
        endSession(false, toJoin);
        m_session = session;
        m_last = session;
        m_paused = false;
        m_reanchor = true;
        session->generation = ++m_generation;
        m_playStartMs = SurfaceLink::nowMs();
        // The window goes black until this play's first picture.
        if (m_link)
            m_link->restart(m_generation, m_playStartMs);
        m_thread = std::thread(&MediaEngine::run, this, session, url, options);
    }
    settle(toJoin);
    return true;
}

void MediaEngine::stop()
{
    std::vector<std::thread> toJoin;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        endSession(true, toJoin);
    }
    settle(toJoin);
}

bool MediaEngine::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session != nullptr && !m_session->abort.load();
}

std::shared_ptr<EngineSession> MediaEngine::lastSession() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last;
}

qint64 MediaEngine::playTimeMs() const
{
    const auto session = lastSession();
    return session ? session->playTimeMs.load() : 0;
}

qint64 MediaEngine::firstFrameEpochMs() const
{
    const auto session = lastSession();
    return session ? session->firstFrameEpochMs.load() : 0;
}

qint64 MediaEngine::framesDecoded() const
{
    const auto session = lastSession();
    return session ? session->framesDecoded.load() : 0;
}

void MediaEngine::pause()
{
    m_paused = true;
    m_wake.notify_all();
}

void MediaEngine::resume()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = false;
        m_reanchor = true;
    }
    m_wake.notify_all();
}

bool MediaEngine::setSpeed(double factor)
{
    if (!(factor > 0.0) || factor > 16.0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_speed = factor;
        m_reanchor = true;
    }
    m_wake.notify_all();
    return true;
}

void MediaEngine::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
}

void MediaEngine::setMuted(bool muted)
{
    m_muted = muted;
}

bool MediaEngine::audioOutputAvailable() const
{
    return AudioSink::deviceAvailable();
}

bool MediaEngine::snapshot(const QString& path) const
{
    if (path.isEmpty())
        return false;
    AVFrame* frame = av_frame_alloc();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_last || !m_last->lastFrame || av_frame_ref(frame, m_last->lastFrame) < 0) {
            av_frame_free(&frame);
            return false;
        }
    }
    QImage image;
    const bool converted = FrameScaler().convert(frame, QSize(frame->width, frame->height), image);
    av_frame_free(&frame);
    if (!converted)
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPG", 90))
        return false;
    // Written under a work name first, so that the picture never shows half written, and then
    // given its name only if nothing holds it: no entry there is replaced or written through.
    const QString work = path + QStringLiteral(".writing");
    const int fd = NewFile::create(work);
    if (fd < 0) {
        VN_LOG_WARN(kTag, "snapshot {} not written: errno {}", path, errno);
        return false;
    }
    QFile file;
    const bool written = file.open(fd, QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size() && file.flush();
    file.close();
    const bool named = written && NewFile::rename(fd, work, path);
    if (!named) {
        VN_LOG_WARN(kTag, "snapshot {} not written: errno {}", path, errno);
        NewFile::remove(fd, work);
    }
    ::close(fd);
    return named;
}

bool MediaEngine::startRecord(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_session || m_session->recorder || !m_session->pendingRecordPath.isEmpty())
        return false;
    m_session->recordedSeconds = 0;
    if (!m_session->videoPar && !m_session->audioPar) {
        // Between two stretches of a day, or while a play opens: the file starts with the stream.
        if (m_session->finished.load())
            return false;
        m_session->pendingRecordPath = path;
        m_recordError = 0;
        m_recordedPath.clear();
        return true;
    }
    auto recorder = std::make_unique<Mp4Recorder>();
    if (!recorder->open(path, m_session->videoPar, m_session->videoTb, m_session->audioPar, m_session->audioTb)) {
        m_recordError = recorder->error();
        m_recordedPath.clear();
        return false;
    }
    m_session->recorder = std::move(recorder);
    return true;
}

bool MediaEngine::stopRecord()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session && endRecording(*m_session);
}

bool MediaEngine::endRecording(EngineSession& s)
{
    if (!s.pendingRecordPath.isEmpty()) {
        // Ended before its stream came: nothing was recorded.
        s.pendingRecordPath.clear();
        m_recordedPath.clear();
        return false;
    }
    if (!s.recorder)
        return false;
    const bool whole = s.recorder->close();
    m_recordError = s.recorder->error();
    m_recordedPath = s.recorder->kept() ? s.recorder->path() : QString();
    s.recorder.reset();
    return whole;
}

int MediaEngine::recordError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_recordError;
}

QString MediaEngine::recordedPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_recordedPath;
}

bool MediaEngine::isRecording() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session && (m_session->recorder || !m_session->pendingRecordPath.isEmpty());
}

void MediaEngine::emitEvent(const EngineSession& session, EngineEvent event, int a, int b)
{
    std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
    EventHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A play that was stopped or replaced reports nothing more.
        if (m_session.get() != &session)
            return;
        handler = m_handler;
    }
    if (handler)
        handler(session.tag, event, a, b);
}

void MediaEngine::run(std::shared_ptr<EngineSession> session, std::string url, EngineOptions options)
{
    EngineSession& s = *session;
    struct Finished {
        EngineSession& session;
        ~Finished() { session.finished = true; }
    } finished { s };
    emitEvent(s, EngineEvent::Connecting);
    AVFormatContext* format = nullptr;
    const AVIOInterruptCB interrupt { &EngineSession::interrupted, &s };
    int rc = openMediaInput(&format, url, options, interrupt, [&] { s.beginWait(options.openTimeoutMs); });
    StreamDecoder video;
    StreamDecoder audio;
    // A camera's stream without a picture is none: a source FFmpeg guessed as sound alone
    // (text it took for audio, say) would otherwise play silence to its end as if it were video.
    if (rc >= 0 && !video.open(format, AVMEDIA_TYPE_VIDEO))
        rc = AVERROR_STREAM_NOT_FOUND;
    const bool hasAudio = rc >= 0 && audio.open(format, AVMEDIA_TYPE_AUDIO);
    if (rc < 0) {
        if (!s.abort.load()) {
            VN_LOG_WARN(kTag, "open failed: {}", rc);
            emitEvent(s, EngineEvent::OpenFailed, rc);
        }
        avformat_close_input(&format);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        s.videoPar = avcodec_parameters_alloc();
        avcodec_parameters_copy(s.videoPar, format->streams[video.stream]->codecpar);
        s.videoTb = video.timeBase;
        if (hasAudio) {
            s.audioPar = avcodec_parameters_alloc();
            avcodec_parameters_copy(s.audioPar, format->streams[audio.stream]->codecpar);
            s.audioTb = audio.timeBase;
        }
    }
    checkCarriedRecording(s);

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ended = false;
    bool broken = false;
    // False when the packet did not decode cleanly.
    auto decode = [&](StreamDecoder& decoder, const AVPacket* input) {
        t_decodeErrors = 0;
        bool clean = true;
        if (avcodec_send_packet(decoder.context, input) < 0 && input)
            return false;
        while (!s.abort.load() && avcodec_receive_frame(decoder.context, frame) >= 0) {
            clean = clean && frame->decode_error_flags == 0 && !(frame->flags & AV_FRAME_FLAG_CORRUPT);
            const int64_t ts = frame->best_effort_timestamp;
            const double pts = ts == AV_NOPTS_VALUE ? NAN : ts * av_q2d(decoder.timeBase);
            const bool isVideo = &decoder == &video;
            // Converted while the frame is still in this core's cache, when the surface is free.
            PictureFill picture = isVideo ? fillPicture(s, frame, true) : PictureFill();
            if (isVideo && !std::isnan(pts) && waitUntilDue(s, pts)) {
                if (std::isnan(s.firstPts))
                    s.firstPts = pts;
                s.playTimeMs = qint64((pts - s.firstPts) * 1000.0);
            }
            if (s.abort.load())
                break;
            if (isVideo) {
                ++s.framesDecoded;
                // A frame read ahead of its time waited for the one before it to be painted.
                if (!picture.picture())
                    picture = fillPicture(s, frame, false);
                showFrame(s, frame, picture);
            } else {
                playAudio(s, frame);
            }
            av_frame_unref(frame);
        }
        return clean && t_decodeErrors == 0;
    };

    while (!s.abort.load()) {
        if (m_paused.load()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            s.idle = true;
            m_wake.wait(lock, [&] { return s.abort.load() || !m_paused.load(); });
            continue;
        }
        s.beginWait(options.stallTimeoutMs);
        rc = av_read_frame(format, packet);
        s.idle = true;
        if (rc < 0) {
            if (s.abort.load())
                break;
            if (rc == AVERROR_EOF && !options.live) {
                decode(video, nullptr);
                ended = true;
            } else {
                VN_LOG_WARN(kTag, "stream broken: {}", rc);
                broken = true;
            }
            break;
        }
        const bool isVideo = packet->stream_index == video.stream;
        const bool isAudio = hasAudio && packet->stream_index == audio.stream;
        if (isVideo || isAudio) {
            // Decoded first, so that a recording leaves out what does not decode.
            const bool clean = decode(isVideo ? video : audio, packet) && !(packet->flags & AV_PKT_FLAG_CORRUPT);
            writeRecord(s, packet, isVideo, !clean);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avformat_close_input(&format);
    s.audio.reset();
    if (s.abort.load())
        return;
    if (ended)
        emitEvent(s, EngineEvent::EndOfStream);
    else if (broken)
        emitEvent(s, EngineEvent::StreamBroken);
}

bool MediaEngine::waitUntilDue(EngineSession& s, double pts)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    s.idle = true;
    for (;;) {
        if (s.abort.load())
            return false;
        if (m_paused.load()) {
            m_wake.wait(lock, [&] { return s.abort.load() || !m_paused.load(); });
            continue;
        }
        const auto now = Clock::now();
        const double speed = m_speed.load();
        // Re-anchor after a speed change, a resume, a jump in the stream or a late start.
        double ahead = (pts - s.anchorPts) / speed - std::chrono::duration<double>(now - s.anchorWall).count();
        if (m_reanchor.exchange(false) || std::isnan(s.firstPts) || ahead > 2.0 || ahead < -1.0) {
            s.anchorPts = pts;
            s.anchorWall = now;
            ahead = 0;
        }
        if (ahead <= kEarlyEnoughSeconds)
            return true;
        const auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ahead));
        m_wake.wait_until(lock, due, [&] { return s.abort.load() || m_paused.load() || m_reanchor.load(); });
        if (m_reanchor.load()) {
            // A new pace applies from this frame on.
            m_reanchor = false;
            s.anchorPts = pts;
            s.anchorWall = Clock::now();
            return !s.abort.load();
        }
    }
}

PictureFill MediaEngine::fillPicture(EngineSession& s, const AVFrame* frame, bool early)
{
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    std::shared_ptr<SurfaceLink> link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        link = m_link;
    }
    if (!link)
        return {};
    // Null while the surface has a picture it has not painted: once due, that frame is dropped unconverted.
    PictureFill fill(
        link, link->beginFill(s.generation, early ? SurfaceLink::IfBusy::AskAgain : SurfaceLink::IfBusy::Drop));
    Picture* picture = fill.picture();
    if (!picture)
        return fill;
    const auto format = AVPixelFormat(frame->format);
    if (link->wantsPlanes() && (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P)) {
        if (!picture->planes)
            picture->planes = av_frame_alloc();
        av_frame_unref(picture->planes);
        fill.setFilled(picture->planes && av_frame_ref(picture->planes, frame) >= 0);
    } else {
        av_frame_free(&picture->planes);
        const QSize source(frame->width, frame->height);
        fill.setFilled(s.scaler.convert(frame, FrameScaler::fittedSize(source, link->bounds()), picture->image));
    }
    return fill;
}

void MediaEngine::showFrame(EngineSession& s, AVFrame* frame, PictureFill& picture)
{
    if (frame->width <= 0 || frame->height <= 0)
        return;
    if (frame->width != s.width || frame->height != s.height) {
        s.width = frame->width;
        s.height = frame->height;
        emitEvent(s, EngineEvent::ResolutionChanged, s.width, s.height);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!s.lastFrame)
            s.lastFrame = av_frame_alloc();
        av_frame_unref(s.lastFrame);
        av_frame_ref(s.lastFrame, frame);
    }
    picture.handOver();
    if (!s.playing) {
        s.playing = true;
        s.firstFrameEpochMs = QDateTime::currentMSecsSinceEpoch();
        emitEvent(s, EngineEvent::Playing);
    }
}

void MediaEngine::playAudio(EngineSession& s, AVFrame* frame)
{
    if (!s.audioTried) {
        s.audioTried = true;
        auto sink = std::make_unique<AudioSink>();
        if (sink->start(frame->sample_rate, qMin(frame->ch_layout.nb_channels, 2)))
            s.audio = std::move(sink);
        else
            emitEvent(s, EngineEvent::AudioUnavailable);
    }
    if (!s.audio || m_muted.load() || m_speed.load() != 1.0)
        return;
    if (s.audioVolume != m_volume.load()) {
        s.audioVolume = m_volume.load();
        s.audio->setVolume(s.audioVolume);
    }
    const int channels = frame->ch_layout.nb_channels;
    const int outChannels = qMin(channels, 2);
    QByteArray pcm(frame->nb_samples * outChannels * int(sizeof(int16_t)), Qt::Uninitialized);
    auto* out = reinterpret_cast<int16_t*>(pcm.data());
    const auto format = AVSampleFormat(frame->format);
    for (int i = 0; i < frame->nb_samples; ++i) {
        for (int c = 0; c < outChannels; ++c) {
            float value = 0;
            switch (format) {
            case AV_SAMPLE_FMT_FLTP:
                value = reinterpret_cast<const float*>(frame->extended_data[c])[i];
                break;
            case AV_SAMPLE_FMT_FLT:
                value = reinterpret_cast<const float*>(frame->data[0])[i * channels + c];
                break;
            case AV_SAMPLE_FMT_S16P:
                value = reinterpret_cast<const int16_t*>(frame->extended_data[c])[i] / 32768.0f;
                break;
            case AV_SAMPLE_FMT_S16:
                value = reinterpret_cast<const int16_t*>(frame->data[0])[i * channels + c] / 32768.0f;
                break;
            default:
                return; // other layouts are not played
            }
            *out++ = int16_t(qBound(-32768, int(value * 32767.0f), 32767));
        }
    }
    s.audio->push(pcm);
}

void MediaEngine::checkCarriedRecording(EngineSession& s)
{
    int kept = 0;
    int failure = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!s.pendingRecordPath.isEmpty()) {
            const QString path = std::exchange(s.pendingRecordPath, QString());
            auto recorder = std::make_unique<Mp4Recorder>();
            if (recorder->open(path, s.videoPar, s.videoTb, s.audioPar, s.audioTb)) {
                s.recorder = std::move(recorder);
                return;
            }
            failure = m_recordError = recorder->error();
            m_recordedPath.clear();
            VN_LOG_WARN(kTag, "recording {} could not start with its stream: errno {}", path, failure);
        } else {
            if (!s.recorder || s.recorder->continueWith(s.videoPar, s.audioPar))
                return;
            VN_LOG_WARN(
                kTag, "recording {} ends: the next stream has other codecs or another size", s.recorder->path());
            kept = endRecording(s) ? 1 : 0;
        }
    }
    emitEvent(s, EngineEvent::RecordingEnded, kept, failure);
}

void MediaEngine::writeRecord(EngineSession& s, const AVPacket* packet, bool isVideo, bool damaged)
{
    int seconds = -1;
    int failure = 0;
    bool kept = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!s.recorder)
            return;
        s.recorder->write(packet, isVideo, isVideo ? s.videoTb : s.audioTb, damaged);
        const int recorded = int(s.recorder->durationMs() / 1000);
        if (recorded > s.recordedSeconds) {
            seconds = s.recordedSeconds = recorded;
            s.recorder->checkFileStays();
        }
        if (s.recorder->failed()) {
            // The recorder has finished the file at the failure: the recording ends now, not at the user's stop.
            endRecording(s);
            failure = m_recordError;
            kept = !m_recordedPath.isEmpty();
        }
    }
    if (seconds > 0)
        emitEvent(s, EngineEvent::RecordProgress, seconds);
    if (failure != 0)
        emitEvent(s, EngineEvent::RecordingEnded, kept ? 1 : 0, failure);
}

} // namespace vnmedia
