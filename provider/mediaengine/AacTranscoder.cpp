/*
 * Re-encodes an audio stream to AAC. open sets up a decoder for the input and an AAC encoder
 * taking float-planar samples at the input's rate with one or two channels. push decodes each
 * packet, converts every frame to float planes, queues them in a sample FIFO and encodes whole
 * encoder-sized frames from it; flush encodes the remainder and drains the encoder. Encoded
 * packets go to the caller's sink, and a false return from it stops the work. Output timestamps
 * count samples from the first decoded frame's time, in 1/sample-rate units.
 */
#include "AacTranscoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
}

#include <algorithm>
#include <vector>

namespace vnmedia {

namespace {

// More input channels are reduced to the first two.
constexpr int kMaxChannels = 2;
constexpr int kBitRate = 48000;

// One channel of a decoded frame as float samples; false for layouts not handled.
bool channelAsFloat(const AVFrame* frame, int channel, std::vector<float>& out)
{
    const int channels = frame->ch_layout.nb_channels;
    out.resize(size_t(frame->nb_samples));
    for (int i = 0; i < frame->nb_samples; ++i) {
        switch (AVSampleFormat(frame->format)) {
        case AV_SAMPLE_FMT_S16:
            // Interleaved layout: sample i of channel c sits at i*channels+c; 16-bit values are
            // divided by 32768 to fall within -1 to 1.
            out[size_t(i)] = reinterpret_cast<const int16_t*>(frame->data[0])[i * channels + channel] / 32768.0f;
            break;
        case AV_SAMPLE_FMT_S16P:
            out[size_t(i)] = reinterpret_cast<const int16_t*>(frame->extended_data[channel])[i] / 32768.0f;
            break;
        case AV_SAMPLE_FMT_FLT:
            out[size_t(i)] = reinterpret_cast<const float*>(frame->data[0])[i * channels + channel];
            break;
        case AV_SAMPLE_FMT_FLTP:
            out[size_t(i)] = reinterpret_cast<const float*>(frame->extended_data[channel])[i];
            break;
        default:
            // Any other sample format makes push drop the whole frame.
            return false;
        }
    }
    return true;
}

} // namespace

AacTranscoder::~AacTranscoder()
{
    avcodec_free_context(&m_decoder);
    avcodec_free_context(&m_encoder);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
    av_frame_free(&m_decoded);
}

bool AacTranscoder::open(const AVCodecParameters* input, AVRational inputTimeBase)
{
    const AVCodec* decoder = avcodec_find_decoder(input->codec_id);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!decoder || !encoder || input->sample_rate <= 0)
        return false;
    m_decoder = avcodec_alloc_context3(decoder);
    if (!m_decoder || avcodec_parameters_to_context(m_decoder, input) < 0
        || avcodec_open2(m_decoder, decoder, nullptr) < 0)
        return false;
    // Example: 6-channel input gives 2 output channels, and a reported 0 gives 1.
    const int channels = std::clamp(m_decoder->ch_layout.nb_channels, 1, kMaxChannels);
    m_encoder = avcodec_alloc_context3(encoder);
    if (!m_encoder)
        return false;
    m_encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_encoder->sample_rate = input->sample_rate;
    av_channel_layout_default(&m_encoder->ch_layout, channels);
    m_encoder->bit_rate = kBitRate;
    // One tick per sample, so each frame's pts advances by its sample count.
    m_encoder->time_base = { 1, input->sample_rate };
    // MP4 keeps the AAC set-up in the track header.
    m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_encoder, encoder, nullptr) < 0)
        return false;
    // The FIFO starts with room for one encoder frame and grows as push writes more.
    m_fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels, m_encoder->frame_size);
    m_decoded = av_frame_alloc();
    m_inputTimeBase = inputTimeBase;
    return m_fifo && m_decoded;
}

bool AacTranscoder::copyOutputParameters(AVCodecParameters* output) const
{
    return m_encoder && avcodec_parameters_from_context(output, m_encoder) >= 0;
}

AVRational AacTranscoder::outputTimeBase() const
{
    return m_encoder ? m_encoder->time_base : AVRational { 1, 1 };
}

bool AacTranscoder::push(const AVPacket* packet, const Sink& sink)
{
    // A packet the decoder refuses is skipped and still counts as success; only a sink failure
    // returns false.
    if (!m_decoder || avcodec_send_packet(m_decoder, packet) < 0)
        return true;
    const int channels = m_encoder->ch_layout.nb_channels;
    std::vector<float> planes[kMaxChannels];
    while (avcodec_receive_frame(m_decoder, m_decoded) >= 0) {
        // Only the first frame's time is used; later frames continue by sample count, so gaps in
        // the input are not reproduced. Example: 90000 in a 1/90000 time base at 48000 Hz gives
        // 48000.
        if (m_nextPts < 0) {
            const int64_t ts = m_decoded->best_effort_timestamp;
            m_nextPts = ts == AV_NOPTS_VALUE ? 0 : av_rescale_q(ts, m_inputTimeBase, m_encoder->time_base);
        }
        bool converted = true;
        void* data[kMaxChannels] = {};
        for (int c = 0; c < channels && converted; ++c) {
            // Mono input into a stereo encoder fills both planes from channel 0.
            const int source = std::min(c, m_decoded->ch_layout.nb_channels - 1);
            converted = channelAsFloat(m_decoded, source, planes[c]);
            data[c] = planes[c].data();
        }
        if (converted && av_audio_fifo_write(m_fifo, data, m_decoded->nb_samples) < 0)
            converted = false;
        // Released before encoding so the same frame can receive the next decoded one.
        av_frame_unref(m_decoded);
        if (converted && !encodeBuffered(false, sink))
            return false;
    }
    return true;
}

bool AacTranscoder::flush(const Sink& sink)
{
    if (!m_encoder)
        return true;
    if (!encodeBuffered(true, sink))
        return false;
    // A null frame puts the encoder into draining, so drain then collects every packet it still
    // holds.
    avcodec_send_frame(m_encoder, nullptr);
    return drain(sink);
}

bool AacTranscoder::encodeBuffered(bool final, const Sink& sink)
{
    const int frameSize = m_encoder->frame_size;
    // Example with frame_size 1024 and 2500 queued samples: two full frames are sent and 452 wait;
    // on the final call those 452 go as a short last frame.
    while (av_audio_fifo_size(m_fifo) >= frameSize || (final && av_audio_fifo_size(m_fifo) > 0)) {
        const int samples = std::min(frameSize, av_audio_fifo_size(m_fifo));
        AVFrame* frame = av_frame_alloc();
        frame->nb_samples = samples;
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = m_encoder->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &m_encoder->ch_layout);
        bool ok = av_frame_get_buffer(frame, 0) >= 0
            && av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(frame->data), samples) == samples;
        if (ok) {
            frame->pts = m_nextPts;
            m_nextPts += samples;
            ok = avcodec_send_frame(m_encoder, frame) >= 0;
        }
        av_frame_free(&frame);
        if (!ok || !drain(sink))
            return false;
    }
    return true;
}

bool AacTranscoder::drain(const Sink& sink)
{
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    // Stops when the encoder has nothing ready or the sink refuses; the packet is released either
    // way.
    while (ok && avcodec_receive_packet(m_encoder, packet) >= 0) {
        ok = sink(packet);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return ok;
}

} // namespace vnmedia
