/*
 * Supplies each call's microphone. CreateVoipAudioInput uses the factory set by
 * SetVoipAudioInputFactory, or a MicrophoneCapture-backed input when none is set.
 */
#include "VoipAudioInput.h"

#include "provider/mediaengine/MicrophoneCapture.h"

#include <mutex>

namespace {

// The default microphone, captured on a thread of its own.
class QtVoipAudioInput : public VoipAudioInput {
public:
    bool start(std::string* error) override
    {
        // Without a sink, the capture still gets a callable, one that discards the samples.
        const VoipSampleSink drop = [](const std::int16_t*, int) {};
        m_capture = std::make_unique<vnmedia::MicrophoneCapture>(sink() ? sink() : drop, lost());
        if (m_capture->start(error))
            return true;
        m_capture.reset();
        return false;
    }
    void stop() override { m_capture.reset(); }

private:
    std::unique_ptr<vnmedia::MicrophoneCapture> m_capture;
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
    // The factory runs under the lock, so it must not call SetVoipAudioInputFactory itself.
    return g_factory ? g_factory() : CreateDefaultVoipAudioInput();
}
