#include "VoipAudioInput.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QIODevice>

#include <mutex>

namespace {

// Reads the microphone and drops the samples: the stand-in has no media path to send them on.
class QtVoipAudioInput : public VoipAudioInput {
public:
    bool start(std::string* error) override
    {
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
        if (device.isNull()) {
            *error = "no default microphone";
            return false;
        }
        QAudioFormat format;
        format.setSampleRate(8000);
        format.setChannelCount(1);
        format.setSampleSize(16);
        format.setCodec(QStringLiteral("audio/pcm"));
        format.setByteOrder(QAudioFormat::LittleEndian);
        format.setSampleType(QAudioFormat::SignedInt);
        if (!device.isFormatSupported(format))
            format = device.nearestFormat(format);
        m_input = std::make_unique<QAudioInput>(device, format);
        QIODevice* source = m_input->start();
        if (!source || m_input->error() != QAudio::NoError) {
            *error = "microphone could not be opened";
            m_input.reset();
            return false;
        }
        QObject::connect(source, &QIODevice::readyRead, source, [source] { source->readAll(); });
        return true;
    }
    void stop() override
    {
        if (m_input)
            m_input->stop();
        m_input.reset();
    }

private:
    std::unique_ptr<QAudioInput> m_input;
};

std::mutex g_factoryMutex;
VoipAudioInputFactory g_factory;

} // namespace

std::unique_ptr<VoipAudioInput> CreateDefaultVoipAudioInput()
{
    return std::make_unique<QtVoipAudioInput>();
}

void SetVoipAudioInputFactory(VoipAudioInputFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    g_factory = std::move(factory);
}

std::unique_ptr<VoipAudioInput> CreateVoipAudioInput()
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    return g_factory ? g_factory() : CreateDefaultVoipAudioInput();
}
