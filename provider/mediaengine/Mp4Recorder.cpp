#include "Mp4Recorder.h"

#include "provider/logbase/LogBase.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>

#include <cstdio>

namespace vnmedia {

namespace {
constexpr const char* kTag = "MediaEngine";
}

Mp4Recorder::~Mp4Recorder()
{
    discard();
}

bool Mp4Recorder::open(const QString& path, const AVCodecParameters* video, AVRational videoTimeBase,
    const AVCodecParameters* audio, AVRational audioTimeBase)
{
    discard();
    if (path.isEmpty() || (!video && !audio))
        return false;
    m_path = path;
    m_tempPath = path + QStringLiteral(".part");
    const QByteArray temp = QFile::encodeName(m_tempPath);
    if (avformat_alloc_output_context2(&m_output, nullptr, "mp4", temp.constData()) < 0 || !m_output)
        return false;
    auto addStream = [this](const AVCodecParameters* par, AVRational tb, int slot) {
        AVStream* stream = avformat_new_stream(m_output, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, par) < 0)
            return -1;
        stream->codecpar->codec_tag = 0;
        stream->time_base = tb;
        m_tbNum[slot] = tb.num;
        m_tbDen[slot] = tb.den;
        return stream->index;
    };
    if (video && (m_videoIndex = addStream(video, videoTimeBase, 0)) < 0) {
        discard();
        return false;
    }
    if (audio && (m_audioIndex = addStream(audio, audioTimeBase, 1)) < 0) {
        discard();
        return false;
    }
    if (avio_open(&m_output->pb, temp.constData(), AVIO_FLAG_WRITE) < 0) {
        VN_LOG_ERROR(kTag, "cannot write {}", m_tempPath);
        discard();
        return false;
    }
    if (avformat_write_header(m_output, nullptr) < 0) {
        discard();
        return false;
    }
    // The muxer may change the time bases; packets are rescaled to these.
    if (m_videoIndex >= 0) {
        m_tbNum[0] = m_output->streams[m_videoIndex]->time_base.num;
        m_tbDen[0] = m_output->streams[m_videoIndex]->time_base.den;
    }
    if (m_audioIndex >= 0) {
        m_tbNum[1] = m_output->streams[m_audioIndex]->time_base.num;
        m_tbDen[1] = m_output->streams[m_audioIndex]->time_base.den;
    }
    m_started = m_videoIndex < 0;
    return true;
}

void Mp4Recorder::write(const AVPacket* packet, bool isVideo, AVRational inputTimeBase)
{
    const int index = isVideo ? m_videoIndex : m_audioIndex;
    if (!m_output || index < 0 || packet->dts == AV_NOPTS_VALUE)
        return;
    if (!m_started) {
        if (!isVideo || !(packet->flags & AV_PKT_FLAG_KEY))
            return;
        m_started = true;
    }
    AVPacket* copy = av_packet_clone(packet);
    if (!copy)
        return;
    const AVRational outTb { isVideo ? m_tbNum[0] : m_tbNum[1], isVideo ? m_tbDen[0] : m_tbDen[1] };
    av_packet_rescale_ts(copy, inputTimeBase, outTb);
    // Each track starts at zero in the file.
    long long& first = isVideo ? m_videoFirst : m_audioFirst;
    bool& seen = isVideo ? m_videoSeen : m_audioSeen;
    if (!seen) {
        first = copy->dts;
        seen = true;
    }
    copy->dts -= first;
    if (copy->pts != AV_NOPTS_VALUE)
        copy->pts -= first;
    if (copy->pts != AV_NOPTS_VALUE && copy->pts < copy->dts)
        copy->pts = copy->dts;
    if (copy->dts < 0) {
        av_packet_free(&copy);
        return;
    }
    if (isVideo)
        m_videoLast = copy->dts + copy->duration + 1;
    copy->stream_index = index;
    copy->pos = -1;
    av_interleaved_write_frame(m_output, copy);
    av_packet_free(&copy);
}

qint64 Mp4Recorder::durationMs() const
{
    if (!m_output || m_videoLast == 0)
        return 0;
    return av_rescale(m_videoLast, 1000LL * m_tbNum[0], m_tbDen[0]);
}

bool Mp4Recorder::close()
{
    if (!m_output)
        return false;
    const bool wroteVideo = m_videoIndex < 0 || m_videoLast > 0;
    bool ok = wroteVideo && av_write_trailer(m_output) >= 0;
    avio_closep(&m_output->pb);
    avformat_free_context(m_output);
    m_output = nullptr;
    if (ok)
        ok = std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) == 0;
    if (!ok) {
        QFile::remove(m_tempPath);
        VN_LOG_WARN(kTag, "recording {} not kept", m_path);
    }
    m_videoLast = m_videoFirst = m_audioFirst = 0;
    m_videoSeen = m_audioSeen = false;
    return ok;
}

void Mp4Recorder::discard()
{
    if (!m_output)
        return;
    if (m_output->pb)
        avio_closep(&m_output->pb);
    avformat_free_context(m_output);
    m_output = nullptr;
    QFile::remove(m_tempPath);
    m_videoLast = m_videoFirst = m_audioFirst = 0;
    m_videoSeen = m_audioSeen = false;
}

} // namespace vnmedia
