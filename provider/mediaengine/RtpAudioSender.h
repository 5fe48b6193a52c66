#pragma once

#include "TalkTarget.h"

#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace vnmedia {

// Encodes 8 kHz mono 16-bit sound as G.711 A-law and sends it as RTP over
// SRTP, one packet per 20 ms. Used from one thread at a time.
class RtpAudioSender {
public:
    static constexpr int kSamplesPerPacket = 160;

    RtpAudioSender() = default;
    ~RtpAudioSender();
    RtpAudioSender(const RtpAudioSender&) = delete;
    RtpAudioSender& operator=(const RtpAudioSender&) = delete;

    bool open(const TalkTarget& target, std::string* error);
    // Exactly kSamplesPerPacket samples; false when the packet could not be sent.
    bool send(const std::int16_t* samples);
    void close();

private:
    AVFormatContext* m_output = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::int64_t m_pts = 0;
};

} // namespace vnmedia
