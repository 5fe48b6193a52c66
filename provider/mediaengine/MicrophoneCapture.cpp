#include "MicrophoneCapture.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QIODevice>
#include <QTimer>

namespace vnmedia {

namespace {

// Blocks of 20 ms: what one packet of a call carries.
constexpr int kBlockBytes = MicrophoneCapture::kSampleRate / 50 * 2;
// A working microphone hands over sound several times a second, even in silence; a
// loaded machine may hold it up for a few seconds.
constexpr int kSilenceLimitMs = 10000;

} // namespace

MicrophoneCapture::MicrophoneCapture(Sink sink, Lost lost)
    : m_sink(std::move(sink))
    , m_lost(std::move(lost))
{
    m_thread.setObjectName(QStringLiteral("microphone"));
    m_context.moveToThread(&m_thread);
}

MicrophoneCapture::~MicrophoneCapture()
{
    stop();
}

bool MicrophoneCapture::start(std::string* error)
{
    stop();
    m_thread.start();
    std::string reason;
    QMetaObject::invokeMethod(
        &m_context, [this, &reason] { open(&reason); }, Qt::BlockingQueuedConnection);
    if (reason.empty())
        return true;
    stop();
    if (error)
        *error = reason;
    return false;
}

void MicrophoneCapture::stop()
{
    if (!m_thread.isRunning())
        return;
    QMetaObject::invokeMethod(
        &m_context, [this] { close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void MicrophoneCapture::open(std::string* error)
{
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
    if (device.isNull()) {
        *error = "no microphone";
        return;
    }
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    if (!device.isFormatSupported(format)) {
        *error = "the microphone takes no 8 kHz mono 16-bit sound";
        return;
    }
    m_input = new QAudioInput(device, format, &m_context);
    // Small buffers keep the delay of the call short.
    m_input->setBufferSize(kBlockBytes * 4);
    QIODevice* source = m_input->start();
    if (!source || m_input->error() != QAudio::NoError) {
        *error = "the microphone could not be opened";
        close();
        return;
    }
    m_pending.clear();
    m_lostReported = false;
    m_silence = new QTimer(&m_context);
    m_silence->setSingleShot(true);
    m_silence->setInterval(kSilenceLimitMs);
    QObject::connect(m_silence, &QTimer::timeout, &m_context, [this] { reportLost(); });
    m_silence->start();
    QObject::connect(m_input, &QAudioInput::stateChanged, &m_context, [this](QAudio::State state) {
        // An overrun is an IOError the input lives through; the sound server gone is fatal.
        if (state == QAudio::StoppedState && m_input->error() == QAudio::FatalError)
            reportLost();
    });
    // The input's device is unbuffered: it tells no size ahead, so each signal reads what there is.
    QObject::connect(source, &QIODevice::readyRead, &m_context, [this, source] {
        m_pending += source->readAll();
        const int samples = int(m_pending.size() / 2);
        if (samples == 0)
            return;
        m_silence->start();
        m_sink(reinterpret_cast<const std::int16_t*>(m_pending.constData()), samples);
        // An odd byte waits for the rest of its sample.
        m_pending.remove(0, samples * 2);
    });
}

void MicrophoneCapture::close()
{
    delete m_silence;
    m_silence = nullptr;
    if (!m_input)
        return;
    // Stopping on purpose is no loss.
    m_input->disconnect(&m_context);
    m_input->stop();
    delete m_input;
    m_input = nullptr;
}

void MicrophoneCapture::reportLost()
{
    if (m_lostReported || !m_input)
        return;
    m_lostReported = true;
    if (m_silence)
        m_silence->stop();
    if (m_lost)
        m_lost();
}

} // namespace vnmedia
