#pragma once

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <atomic>

class QAudioOutput;
class QIODevice;

namespace vnmedia {

// Plays 16-bit interleaved PCM on the default output device. QAudioOutput
// needs an event loop, so it lives on a small thread of its own; the decoder
// thread only hands over buffers. Without an output device nothing starts and
// the caller drops its samples.
class AudioSink : public QObject {
    Q_OBJECT
public:
    AudioSink();
    ~AudioSink() override;

    static bool deviceAvailable();
    // False when there is no device or it refuses the format.
    bool start(int sampleRate, int channels);
    void stop();
    bool isActive() const { return m_active.load(); }
    void push(const QByteArray& pcm);
    // 0..100
    void setVolume(int volume);

private:
    void openOutput(int sampleRate, int channels);
    void closeOutput();

    QThread m_thread;
    QObject m_context; // lives on m_thread; queued work runs in its thread
    QAudioOutput* m_output = nullptr;
    QIODevice* m_device = nullptr;
    std::atomic<bool> m_active { false };
    std::atomic<int> m_volume { 50 };
};

} // namespace vnmedia
