#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

struct AVCodecContext;
struct AVFormatContext;

namespace democloud {

// The receiving end of one call: G.711 A-law over SRTP at a free UDP port on
// 127.0.0.1, decoded into a 16-bit WAV file as it arrives.
class TalkReceiver {
public:
    TalkReceiver() = default;
    ~TalkReceiver();
    TalkReceiver(const TalkReceiver&) = delete;
    TalkReceiver& operator=(const TalkReceiver&) = delete;

    // suite and key as in an SDP crypto line. False with the reason when nothing could be opened.
    bool start(const QString& wavPath, const std::string& suite, const std::string& key, std::string* error);
    int port() const { return m_port; }
    // Ends the reception and completes the WAV file.
    void stop();
    // Sound bytes of the RTP packets received.
    std::int64_t bytes() const { return m_bytes.load(); }
    double seconds() const;

private:
    bool openInput(int port, const std::string& suite, const std::string& key, std::string* error);
    void receive();
    void writeSamples(const std::int16_t* samples, int count);
    void finishWav();

    AVFormatContext* m_input = nullptr;
    AVCodecContext* m_decoder = nullptr;
    QFile m_wav;
    std::int64_t m_wavBytes = 0;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<std::int64_t> m_bytes { 0 };
    std::thread m_thread;
};

} // namespace democloud
