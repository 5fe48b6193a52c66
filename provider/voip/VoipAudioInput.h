#pragma once

#include <functional>
#include <memory>
#include <string>

// The microphone of a call. Created, started and stopped on the engine's thread.
class VoipAudioInput {
public:
    virtual ~VoipAudioInput() = default;
    // False with the reason when no microphone could be opened.
    virtual bool start(std::string* error) = 0;
    virtual void stop() = 0;
};

using VoipAudioInputFactory = std::function<std::unique_ptr<VoipAudioInput>()>;

// The default microphone through QtMultimedia.
std::unique_ptr<VoipAudioInput> CreateDefaultVoipAudioInput();
// Replaces how calls open their microphone; an empty factory restores the default.
void SetVoipAudioInputFactory(VoipAudioInputFactory factory);
std::unique_ptr<VoipAudioInput> CreateVoipAudioInput();
