/*
 * Plays 16-bit PCM through a QAudioOutput that is created, fed, re-volumed and destroyed only by
 * lambdas queued to m_context, which lives on the sink's own thread. start and stop block until
 * the open or close has run there, so m_active is settled when they return; push and setVolume
 * queue their work and return at once. m_active and m_volume are atomics read from both threads,
 * while m_output and m_device are touched only by the queued work.
 */
#include "AudioSink.h"

#include "provider/logbase/LogBase.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>

namespace vnmedia {

namespace {
constexpr const char* kTag = "MediaEngine";
}

AudioSink::AudioSink()
{
    m_thread.setObjectName(QStringLiteral("audio-sink"));
    // Moved before the thread starts, so every lambda invoked on m_context runs in m_thread's
    // event loop.
    m_context.moveToThread(&m_thread);
    m_thread.start();
}

AudioSink::~AudioSink()
{
    // Closing must run while the loop still turns: after quit() a blocking queued call would never
    // be served.
    stop();
    m_thread.quit();
    m_thread.wait();
}

bool AudioSink::deviceAvailable()
{
    return !QAudioDeviceInfo::defaultOutputDevice().isNull();
}

bool AudioSink::start(int sampleRate, int channels)
{
    if (!deviceAvailable() || sampleRate <= 0 || channels <= 0)
        return false;
    // Blocks until openOutput has run on the sink thread, so m_active read next is its result;
    // calling start from that thread itself would deadlock.
    QMetaObject::invokeMethod(
        &m_context, [this, sampleRate, channels] { openOutput(sampleRate, channels); }, Qt::BlockingQueuedConnection);
    return m_active.load();
}

void AudioSink::stop()
{
    if (m_active.load())
        QMetaObject::invokeMethod(
            &m_context, [this] { closeOutput(); }, Qt::BlockingQueuedConnection);
}

void AudioSink::push(const QByteArray& pcm)
{
    if (!m_active.load())
        return;
    // Queued without waiting, so the decoder thread never blocks on the device; a 4096-byte buffer
    // with 1000 bytes free is dropped whole.
    QMetaObject::invokeMethod(
        &m_context,
        [this, pcm] {
            // Late buffers are dropped rather than queued without bound.
            if (m_device && m_output && m_output->bytesFree() >= pcm.size())
                m_device->write(pcm);
        },
        Qt::QueuedConnection);
}

void AudioSink::setVolume(int volume)
{
    // Stored first, so an output opened later also takes it (openOutput reads it); 150 becomes
    // 100, that is 1.0.
    m_volume = qBound(0, volume, 100);
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            if (m_output)
                m_output->setVolume(m_volume.load() / 100.0);
        },
        Qt::QueuedConnection);
}

void AudioSink::openOutput(int sampleRate, int channels)
{
    // A repeated start replaces the earlier output instead of leaving it open.
    closeOutput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull() || !device.isFormatSupported(format)) {
        VN_LOG_WARN(kTag, "audio format {} Hz x {} not supported, sound dropped", sampleRate, channels);
        return;
    }
    // Parented to m_context, so it belongs to the sink thread.
    m_output = new QAudioOutput(device, format, &m_context);
    m_output->setVolume(m_volume.load() / 100.0);
    m_device = m_output->start();
    // A null push device means the output did not start.
    m_active = m_device != nullptr;
    if (!m_active)
        closeOutput();
}

void AudioSink::closeOutput()
{
    // Cleared first, so push and stop stop queueing work for this output.
    m_active = false;
    if (m_output) {
        m_output->stop();
        delete m_output;
    }
    m_output = nullptr;
    m_device = nullptr;
}

} // namespace vnmedia
