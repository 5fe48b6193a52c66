/*
 * Opens an RTP muxer with one A-law stream over an SRTP output. Each send copies 160 samples into
 * a reused frame, encodes them and writes every packet that results. open first calls close, so
 * reopening replaces the earlier session. Every failure path calls close, which leaves m_output
 * null, and then send refuses.
 */
#include "RtpAudioSender.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <cstring>

namespace vnmedia {

namespace {

// At 8000 samples a second, 160 samples per packet are 20 ms.
constexpr int kSampleRate = 8000;

std::string ffmpegError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

} // namespace

RtpAudioSender::~RtpAudioSender()
{
    close();
}

bool RtpAudioSender::open(const TalkTarget& target, std::string* error)
{
    // Any earlier session is released here, so open can be called again.
    close();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_ALAW);
    int result = avformat_alloc_output_context2(&m_output, nullptr, "rtp", nullptr);
    if (!codec || result < 0) {
        *error = ffmpegError("no RTP muxer or A-law encoder", result);
        close();
        return false;
    }
    m_encoder = avcodec_alloc_context3(codec);
    m_encoder->sample_fmt = AV_SAMPLE_FMT_S16;
    m_encoder->sample_rate = kSampleRate;
    m_encoder->time_base = AVRational { 1, kSampleRate };
    av_channel_layout_default(&m_encoder->ch_layout, 1);
    AVStream* stream = avformat_new_stream(m_output, nullptr);
    if (!stream || (result = avcodec_open2(m_encoder, codec, nullptr)) < 0
        || (result = avcodec_parameters_from_context(stream->codecpar, m_encoder)) < 0) {
        *error = ffmpegError("the A-law encoder did not open", result);
        close();
        return false;
    }
    stream->time_base = m_encoder->time_base;
    // libavformat's srtp protocol keys the stream from the suite and params options set below.
    const std::string url = "srtp://" + target.host + ':' + std::to_string(target.port);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "srtp_out_suite", target.suite.c_str(), 0);
    av_dict_set(&options, "srtp_out_params", target.key.c_str(), 0);
    result = avio_open2(&m_output->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, &options);
    // avio_open2 takes the options it recognises; the rest are freed here.
    av_dict_free(&options);
    if (result < 0 || (result = avformat_write_header(m_output, nullptr)) < 0) {
        *error = ffmpegError("the SRTP channel did not open", result);
        // pb is closed before close() runs, so no trailer is written for a header that never was.
        avio_closep(&m_output->pb);
        close();
        return false;
    }
    m_frame = av_frame_alloc();
    m_frame->format = AV_SAMPLE_FMT_S16;
    m_frame->sample_rate = kSampleRate;
    // The frame size is fixed; send copies exactly this many samples.
    m_frame->nb_samples = kSamplesPerPacket;
    av_channel_layout_default(&m_frame->ch_layout, 1);
    m_packet = av_packet_alloc();
    if (av_frame_get_buffer(m_frame, 0) < 0) {
        *error = "out of memory";
        close();
        return false;
    }
    m_pts = 0;
    return true;
}

bool RtpAudioSender::send(const std::int16_t* samples)
{
    // If the encoder still refers to the buffer, a fresh one is allocated, so the copy cannot
    // change data already queued.
    if (!m_output || av_frame_make_writable(m_frame) < 0)
        return false;
    std::memcpy(m_frame->data[0], samples, kSamplesPerPacket * sizeof(std::int16_t));
    m_frame->pts = m_pts;
    // pts counts samples: the second packet has pts 160, 20 ms at a time base of 1/8000.
    m_pts += kSamplesPerPacket;
    if (avcodec_send_frame(m_encoder, m_frame) < 0)
        return false;
    // Drains every packet the encoder has ready, and stops once it asks for more input.
    while (avcodec_receive_packet(m_encoder, m_packet) == 0) {
        // The muxer may change the stream's time base when the header is written, hence the
        // rescale.
        av_packet_rescale_ts(m_packet, m_encoder->time_base, m_output->streams[0]->time_base);
        m_packet->stream_index = 0;
        const int result = av_write_frame(m_output, m_packet);
        av_packet_unref(m_packet);
        if (result < 0)
            return false;
    }
    return true;
}

void RtpAudioSender::close()
{
    if (m_output) {
        if (m_output->pb) {
            // pb is still open only after open succeeded, so a header was written and the trailer
            // matches it.
            av_write_trailer(m_output);
            avio_closep(&m_output->pb);
        }
        avformat_free_context(m_output);
        m_output = nullptr;
    }
    // These free functions accept null and reset the pointers, so close can run any number of
    // times.
    avcodec_free_context(&m_encoder);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

} // namespace vnmedia
