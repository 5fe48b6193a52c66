#include "Mp4Recorder.h"

#include "FdAvio.h"
#include "FreeFileName.h"
#include "NewFile.h"
#include "provider/logbase/LogBase.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vnmedia {

namespace {

constexpr const char* kTag = "MediaEngine";
// A time stamp that jumps ahead further than this starts a new time line (a restarted camera or stream).
constexpr long long kForwardLimitMs = 10000;
// Names tried before a recording gives up: each taken one (a race with another writer) moves on.
constexpr int kNameAttempts = 100;
// A mending that opened a just-made, still empty ".part" lets go of it at once; not longer than this.
constexpr int kLockWaitMs = 2000;
constexpr int kLockPollMs = 10;

bool mp4Holds(const AVOutputFormat* format, AVCodecID codec)
{
    return avformat_query_codec(format, codec, FF_COMPLIANCE_NORMAL) == 1;
}

// AAC as MPEG-TS and RTSP cameras send it, with an ADTS header on every frame
// and no set-up of its own; MP4 wants the set-up in the track and bare frames.
bool isAdts(const AVCodecParameters* par)
{
    return par->codec_id == AV_CODEC_ID_AAC && par->extradata_size == 0;
}

// The AudioSpecificConfig of the stream: object type, rate index, channels.
bool setAacConfig(AVCodecParameters* par)
{
    static const int rates[] = { 96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350 };
    const int* rate = std::find(std::begin(rates), std::end(rates), par->sample_rate);
    const int channels = par->ch_layout.nb_channels;
    if (rate == std::end(rates) || channels < 1 || channels > 7)
        return false;
    const int objectType = par->profile >= 0 ? par->profile + 1 : 2; // LC unless told otherwise
    const int index = int(rate - rates);
    par->extradata = static_cast<uint8_t*>(av_mallocz(2 + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!par->extradata)
        return false;
    par->extradata[0] = uint8_t((objectType << 3) | (index >> 1));
    par->extradata[1] = uint8_t(((index & 1) << 7) | (channels << 3));
    par->extradata_size = 2;
    return true;
}

// The errno behind an FFmpeg result; FFmpeg's own codes are not errnos.
int errnoOf(int rc)
{
    return rc < 0 && -rc < 4096 ? -rc : EIO;
}

// Length of the ADTS header in front of a frame, 0 when there is none.
int adtsHeaderSize(const AVPacket* packet)
{
    if (packet->size < 7 || packet->data[0] != 0xFF || (packet->data[1] & 0xF6) != 0xF0)
        return 0;
    const int size = (packet->data[1] & 0x01) ? 7 : 9; // protection_absent, else a CRC follows
    return packet->size > size ? size : 0;
}

} // namespace

Mp4Recorder::~Mp4Recorder()
{
    if (m_active)
        close();
}

bool Mp4Recorder::open(const QString& path, const AVCodecParameters* video, AVRational videoTimeBase,
    const AVCodecParameters* audio, AVRational audioTimeBase)
{
    if (m_active)
        close();
    m_kept = false;
    m_error = 0;
    if (path.isEmpty() || (!video && !audio))
        return false;
    const AVOutputFormat* mp4 = av_guess_format("mp4", nullptr, nullptr);
    if (video && !mp4Holds(mp4, video->codec_id)) {
        VN_LOG_ERROR(kTag, "recording refused: MP4 cannot hold video {}", avcodec_get_name(video->codec_id));
        return false;
    }
    if (audio && !mp4Holds(mp4, audio->codec_id)) {
        m_transcoder = std::make_unique<AacTranscoder>();
        if (m_transcoder->open(audio, audioTimeBase)) {
            VN_LOG_INFO(kTag, "recording {}: sound {} re-encoded to AAC", path, avcodec_get_name(audio->codec_id));
        } else {
            VN_LOG_WARN(
                kTag, "recording {}: sound {} cannot be kept, video only", path, avcodec_get_name(audio->codec_id));
            m_transcoder.reset();
            audio = nullptr;
            if (!video)
                return false;
        }
    }
    m_videoSource = sourceOf(video);
    m_audioSource = sourceOf(audio);
    if (!createPart(path)) {
        reset();
        return false;
    }
    const QByteArray temp = QFile::encodeName(m_tempPath);
    if (avformat_alloc_output_context2(&m_output, mp4, nullptr, temp.constData()) < 0 || !m_output) {
        reset();
        return false;
    }
    auto addStream = [this](const AVCodecParameters* par, AVRational tb, Track& track) {
        AVStream* stream = avformat_new_stream(m_output, nullptr);
        if (!stream)
            return false;
        const bool copied = &track == &m_audio && m_transcoder ? m_transcoder->copyOutputParameters(stream->codecpar)
                                                               : avcodec_parameters_copy(stream->codecpar, par) >= 0;
        if (!copied)
            return false;
        stream->codecpar->codec_tag = 0;
        if (&track == &m_audio && !m_transcoder && isAdts(par)) {
            if (!setAacConfig(stream->codecpar))
                return false;
            m_stripAdts = true;
        }
        stream->time_base = &track == &m_audio && m_transcoder ? m_transcoder->outputTimeBase() : tb;
        track.index = stream->index;
        return true;
    };
    if ((video && !addStream(video, videoTimeBase, m_video)) || (audio && !addStream(audio, audioTimeBase, m_audio))) {
        reset();
        return false;
    }
    m_output->pb = FdAvio::open(m_fd, true);
    if (!m_output->pb) {
        m_error = ENOMEM;
        reset();
        return false;
    }
    m_output->flags |= AVFMT_FLAG_CUSTOM_IO;
    av_dict_set(&m_output->metadata, "comment", kMark, 0);
    // Each fragment reaches the disk when it is complete, so a crash keeps all but the last.
    m_output->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set_int(&options, "frag_duration", kFragmentMs * 1000LL, 0);
    const int rc = avformat_write_header(m_output, &options);
    av_dict_free(&options);
    if (rc < 0) {
        VN_LOG_ERROR(kTag, "cannot start {}: {}", m_tempPath, rc);
        m_error = errnoOf(rc);
        reset();
        return false;
    }
    m_goodBytes = m_headerBytes = avio_tell(m_output->pb);
    // The muxer may change the time bases; packets are rescaled to these.
    for (Track* track : { &m_video, &m_audio }) {
        if (track->index >= 0)
            track->timeBase = m_output->streams[track->index]->time_base;
    }
    m_started = m_video.index < 0;
    m_active = true;
    return true;
}

bool Mp4Recorder::createPart(const QString& wanted)
{
    const QString part = QLatin1String(kPartSuffix);
    QString name = wanted;
    int error = 0;
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_fd = NewFile::create(name + part);
        error = m_fd < 0 ? errno : 0;
        if (error == EEXIST)
            name = FreeFileName::find(name, { part });
        else if (error != 0)
            break;
    }
    if (m_fd < 0) {
        m_error = error;
        VN_LOG_ERROR(kTag, "cannot write {}{}: errno {}", name, part, m_error);
        return false;
    }
    m_path = name;
    m_tempPath = name + part;
    for (int waited = 0; ::flock(m_fd, LOCK_EX | LOCK_NB) != 0; waited += kLockPollMs) {
        if (errno != EWOULDBLOCK || waited >= kLockWaitMs) {
            m_error = errno;
            VN_LOG_ERROR(kTag, "cannot lock {}: errno {}", m_tempPath, m_error);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockPollMs));
    }
    if (name != wanted)
        VN_LOG_WARN(kTag, "recording {} made as {}: the name was taken", wanted, name);
    return true;
}

void Mp4Recorder::write(const AVPacket* packet, bool isVideo, AVRational inputTimeBase, bool damaged)
{
    Track& track = isVideo ? m_video : m_audio;
    if (!m_output || m_failed || track.index < 0 || packet->size <= 0
        || (packet->dts == AV_NOPTS_VALUE && packet->pts == AV_NOPTS_VALUE))
        return;
    if (isVideo) {
        if (damaged) {
            m_waitKey = true;
            return;
        }
        if (!m_started || m_waitKey) {
            if (!(packet->flags & AV_PKT_FLAG_KEY))
                return;
            m_started = true;
            m_waitKey = false;
        }
    } else if (!m_started || damaged) {
        return;
    }
    if (!isVideo && m_transcoder) {
        const AVRational encoded = m_transcoder->outputTimeBase();
        m_transcoder->push(packet, [this, encoded](AVPacket* p) { return writeToTrack(p, m_audio, encoded); });
        return;
    }
    AVPacket* copy = av_packet_clone(packet);
    if (copy && !isVideo && m_stripAdts) {
        const int header = adtsHeaderSize(copy);
        copy->data += header;
        copy->size -= header;
    }
    if (copy)
        writeToTrack(copy, track, inputTimeBase);
    av_packet_free(&copy);
}

bool Mp4Recorder::writeToTrack(AVPacket* packet, Track& track, AVRational inputTimeBase)
{
    if (!m_output || m_failed)
        return false;
    if (packet->dts == AV_NOPTS_VALUE)
        packet->dts = packet->pts;
    av_packet_rescale_ts(packet, inputTimeBase, track.timeBase);
    if (!track.seen) {
        track.offset = -packet->dts;
        track.seen = true;
        track.lastDts = -1;
    }
    packet->dts += track.offset;
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts += track.offset;
    if (track.lastDts >= 0) {
        const long long ahead = av_rescale_q(kForwardLimitMs, { 1, 1000 }, track.timeBase);
        const long long expected = track.lastDts + track.lastDuration;
        // A step back (the next stream overlaps the last) or a long jump: the rest of the track moves
        // to follow on, pictures and their order together; the muxer refuses a step back outright.
        long long shift = 0;
        if (packet->dts <= track.lastDts || packet->dts > expected + ahead)
            shift = expected - packet->dts;
        // The next stream's first picture also shows after every picture before it: the last one cut
        // off its stream may be shown several frames after it was decoded.
        if (track.seam && packet->pts != AV_NOPTS_VALUE && track.lastShownPts >= 0)
            shift = std::max<long long>(shift, track.lastShownPts + track.lastDuration - packet->pts);
        if (shift != 0) {
            track.offset += shift;
            packet->dts += shift;
            if (packet->pts != AV_NOPTS_VALUE)
                packet->pts += shift;
        }
    }
    track.seam = false;
    if (packet->pts == AV_NOPTS_VALUE || packet->pts < packet->dts)
        packet->pts = packet->dts;
    if (packet->duration > 0)
        track.lastDuration = packet->duration;
    else if (track.lastDts >= 0 && packet->dts > track.lastDts)
        track.lastDuration = packet->dts - track.lastDts;
    track.lastDts = packet->dts;
    track.lastShownPts = std::max<long long>(track.lastShownPts, packet->pts);
    if (&track == &m_video) {
        m_videoEnd = std::max(m_videoEnd, packet->dts + std::max<long long>(packet->duration, 1));
        m_wroteVideo = true;
    }
    packet->stream_index = track.index;
    packet->pos = -1;
    const int rc = av_interleaved_write_frame(m_output, packet);
    if (rc < 0) {
        // What is on disk stays: the file is finished at the failure and reported as failed.
        VN_LOG_ERROR(kTag, "recording {} failed: write error {}", m_path, rc);
        m_failed = true;
        m_error = errnoOf(rc);
        finish();
        return false;
    }
    // Each packet written is flushed: what lies before this point reached the file whole.
    m_goodBytes = avio_tell(m_output->pb);
    return true;
}

Mp4Recorder::Source Mp4Recorder::sourceOf(const AVCodecParameters* par)
{
    Source source;
    if (!par)
        return source;
    source.present = true;
    source.codec = par->codec_id;
    source.width = par->width;
    source.height = par->height;
    source.sampleRate = par->sample_rate;
    source.channels = par->ch_layout.nb_channels;
    if (par->extradata && par->extradata_size > 0)
        source.setup = QByteArray(reinterpret_cast<const char*>(par->extradata), par->extradata_size);
    return source;
}

bool Mp4Recorder::continueWith(const AVCodecParameters* video, const AVCodecParameters* audio)
{
    if (!m_active || m_failed)
        return false;
    auto same = [](const Source& a, const Source& b) {
        return a.codec == b.codec && a.width == b.width && a.height == b.height && a.sampleRate == b.sampleRate
            && a.channels == b.channels && a.setup == b.setup;
    };
    const Source nextVideo = sourceOf(video);
    const Source nextAudio = sourceOf(audio);
    // A track the file has must be fed by the same kind of stream; one it lacks is left out.
    if (m_videoSource.present != nextVideo.present || (nextVideo.present && !same(m_videoSource, nextVideo)))
        return false;
    if (m_audioSource.present && nextAudio.present && !same(m_audioSource, nextAudio))
        return false;
    // The first pictures of the next stream may refer to frames of its own the file never saw.
    if (m_video.index >= 0) {
        m_waitKey = true;
        m_video.seam = true;
    }
    return true;
}

void Mp4Recorder::checkFileStays()
{
    if (!m_output || m_failed || NewFile::names(m_fd, m_tempPath))
        return;
    VN_LOG_ERROR(kTag, "recording {} failed: its file is gone", m_path);
    m_failed = true;
    m_error = ENOENT;
    finish();
}

qint64 Mp4Recorder::durationMs() const
{
    if (m_video.index < 0 || m_videoEnd == 0)
        return 0;
    return av_rescale_q(m_videoEnd, m_video.timeBase, { 1, 1000 });
}

void Mp4Recorder::finish()
{
    if (!m_output)
        return;
    bool wrote = m_video.index >= 0 ? m_wroteVideo : m_audio.seen;
    if (wrote && m_transcoder && !m_failed) {
        const AVRational encoded = m_transcoder->outputTimeBase();
        m_transcoder->flush([this, encoded](AVPacket* p) { return writeToTrack(p, m_audio, encoded); });
    }
    if (!m_output)
        return; // the flush failed and finished the file
    if (wrote && !m_failed) {
        const int rc = av_write_trailer(m_output);
        if (rc < 0) {
            m_failed = true;
            m_error = errnoOf(rc);
        }
    }
    FdAvio::close(&m_output->pb);
    avformat_free_context(m_output);
    m_output = nullptr;
    // A failed write may have left part of a fragment: the file ends with the last whole one, so
    // that it plays to its end (a shorter file fits on a full disk). Without one it is not kept.
    struct stat st {};
    if (m_failed && m_goodBytes <= m_headerBytes)
        wrote = false;
    else if (m_failed && m_error != ENOENT && ::fstat(m_fd, &st) == 0 && st.st_size > m_goodBytes && ::ftruncate(m_fd, m_goodBytes) != 0)
        VN_LOG_WARN(kTag, "recording {}: the cut fragment stays, errno {}", m_path, errno);
    if (!NewFile::names(m_fd, m_tempPath)) {
        // Moved or removed meanwhile: what became of the file is no longer this recording's.
        VN_LOG_ERROR(kTag, "recording {} ended: its file is gone", m_path);
        m_failed = true;
        m_error = ENOENT;
    } else if (!wrote) {
        NewFile::remove(m_fd, m_tempPath);
        VN_LOG_WARN(kTag, "recording {} not kept: nothing was recorded", m_path);
    } else {
        keep();
    }
    // Only now, with the file under its final name, may another client look at it.
    ::close(m_fd);
    m_fd = -1;
}

void Mp4Recorder::keep()
{
    // A rename never replaces an entry here; one that came meanwhile makes the recording take a free name.
    int renameError = 0;
    for (int attempt = 0; attempt < kNameAttempts && !m_kept; ++attempt) {
        const QString target = FreeFileName::find(m_path);
        m_kept = NewFile::rename(m_fd, m_tempPath, target);
        renameError = m_kept ? 0 : errno;
        if (m_kept && target != m_path) {
            VN_LOG_WARN(kTag, "recording {} kept as {}: the name was taken", m_path, target);
            m_path = target;
        }
        if (renameError != 0 && renameError != EEXIST)
            break;
    }
    if (!m_kept) {
        m_failed = true;
        m_error = renameError == ENOENT ? ENOENT : m_error != 0 ? m_error : renameError;
        m_path = m_tempPath;
        VN_LOG_ERROR(kTag, "recording stays as {}: errno {}", m_tempPath, renameError);
    }
}

bool Mp4Recorder::close()
{
    if (!m_active)
        return false;
    finish();
    const bool ok = m_kept && !m_failed;
    reset();
    return ok;
}

void Mp4Recorder::reset()
{
    if (m_output) {
        FdAvio::close(&m_output->pb);
        avformat_free_context(m_output);
        m_output = nullptr;
    }
    if (m_fd >= 0) {
        // A file that never started is not left behind.
        NewFile::remove(m_fd, m_tempPath);
        ::close(m_fd);
        m_fd = -1;
    }
    m_transcoder.reset();
    // The outcome of the last file (its name, kept, error) stays readable after the close.
    m_video = Track();
    m_audio = Track();
    m_active = m_started = m_waitKey = m_failed = m_wroteVideo = m_stripAdts = false;
    m_videoSource = Source();
    m_audioSource = Source();
    m_videoEnd = 0;
}

} // namespace vnmedia
