#pragma once

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <cstdint>
#include <functional>
#include <string>

class QAudioInput;
class QTimer;

namespace vnmedia {

// The default microphone at 8 kHz, mono, 16-bit. QAudioInput needs an event
// loop, so it lives on a thread of its own, which hands each captured block to
// the sink; the sink must not block. A microphone that fails or gives no sound
// for ten seconds once started (unplugged, its sound server gone) is reported
// once to `lost`, on that thread, which must not stop the capture itself.
// start and stop come from one other thread.
class MicrophoneCapture {
public:
    static constexpr int kSampleRate = 8000;
    using Sink = std::function<void(const std::int16_t* samples, int count)>;
    using Lost = std::function<void()>;

    explicit MicrophoneCapture(Sink sink, Lost lost = {});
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
    void reportLost();

    Sink m_sink;
    Lost m_lost;
    QThread m_thread;
    QObject m_context; // lives on m_thread
    QAudioInput* m_input = nullptr; // on m_thread
    QTimer* m_silence = nullptr; // on m_thread: runs out when no sound comes
    bool m_lostReported = false; // on m_thread
    QByteArray m_pending; // on m_thread: bytes read, not yet handed on
};

} // namespace vnmedia
