#pragma once

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <cstdint>
#include <functional>
#include <string>

class QAudioInput;

namespace vnmedia {

// The default microphone at 8 kHz, mono, 16-bit. QAudioInput needs an event
// loop, so it lives on a thread of its own, which hands each captured block to
// the sink; the sink must not block. start and stop come from one other thread.
class MicrophoneCapture {
public:
    static constexpr int kSampleRate = 8000;
    using Sink = std::function<void(const std::int16_t* samples, int count)>;

    explicit MicrophoneCapture(Sink sink);
    ~MicrophoneCapture();
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    // False with the reason when no microphone can be opened in that format.
    bool start(std::string* error);
    // The sink gets nothing once this returns.
    void stop();

private:
    void open(std::string* error);
    void close();

    Sink m_sink;
    QThread m_thread;
    QObject m_context; // lives on m_thread
    QAudioInput* m_input = nullptr; // on m_thread
    QByteArray m_pending; // on m_thread: bytes read, not yet handed on
};

} // namespace vnmedia
