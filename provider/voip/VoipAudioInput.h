#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What a call does with the microphone's sound: 8 kHz mono 16-bit samples.
using VoipSampleSink = std::function<void(const std::int16_t* samples, int count)>;

// The microphone of a call. Created, started and stopped on the engine's thread.
class VoipAudioInput {
public:
    virtual ~VoipAudioInput() = default;
    // Before start: where the sound goes, from the microphone's own thread, until stop returns.
    void setSink(VoipSampleSink sink) { m_sink = std::move(sink); }
    // Before start: told once, from the microphone's own thread, when a started microphone stops giving sound.
    void setLost(std::function<void()> lost) { m_lost = std::move(lost); }
    // False with the reason when no microphone could be opened.
    virtual bool start(std::string* error) = 0;
    virtual void stop() = 0;

protected:
    const VoipSampleSink& sink() const { return m_sink; }
    const std::function<void()>& lost() const { return m_lost; }

private:
    VoipSampleSink m_sink;
    std::function<void()> m_lost;
};

using VoipAudioInputFactory = std::function<std::unique_ptr<VoipAudioInput>()>;

// The default microphone through QtMultimedia.
std::unique_ptr<VoipAudioInput> CreateDefaultVoipAudioInput();
// Replaces how calls open their microphone; an empty factory restores the default.
void SetVoipAudioInputFactory(VoipAudioInputFactory factory);
std::unique_ptr<VoipAudioInput> CreateVoipAudioInput();
