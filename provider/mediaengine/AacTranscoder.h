#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <functional>

struct AVAudioFifo;
struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;

namespace vnmedia {

// Re-encodes a sound track to AAC for a container that cannot hold the
// camera's own sound (G.711 and other telephone codecs in MP4).
class AacTranscoder {
public:
    // Takes an encoded AAC packet (time base: outputTimeBase); false stops the transcoding.
    using Sink = std::function<bool(AVPacket* packet)>;

    AacTranscoder() = default;
    ~AacTranscoder();
    AacTranscoder(const AacTranscoder&) = delete;
    AacTranscoder& operator=(const AacTranscoder&) = delete;

    // False when the sound cannot be decoded or AAC cannot be encoded at its rate.
    bool open(const AVCodecParameters* input, AVRational inputTimeBase);
    // The encoder's parameters for the output stream.
    bool copyOutputParameters(AVCodecParameters* output) const;
    AVRational outputTimeBase() const;
    // A packet that does not decode is skipped; false only when the sink refused.
    bool push(const AVPacket* packet, const Sink& sink);
    // Encodes what is still buffered.
    bool flush(const Sink& sink);

private:
    bool encodeBuffered(bool final, const Sink& sink);
    bool drain(const Sink& sink);

    AVCodecContext* m_decoder = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_decoded = nullptr;
    AVRational m_inputTimeBase { 1, 1 };
    long long m_nextPts = -1;
};

} // namespace vnmedia
