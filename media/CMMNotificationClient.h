#pragma once

#include <QString>

#include <memory>

enum EDataFlow { eRender = 0, eCapture = 1 };

// State of the default audio endpoint of one direction.
enum class AudioEndpointState { Missing, Inactive, Active };

// Looks up the default audio endpoints; tests replace it.
class IAudioEndpointProbe {
public:
    virtual ~IAudioEndpointProbe() = default;
    virtual AudioEndpointState defaultEndpoint(EDataFlow flow) = 0;
};

// Whether the computer has an active default microphone or speaker.
class CMMNotificationClient {
public:
    static bool CheckAudioInputDevice();
    static bool CheckAudioOutputDevice();
    static bool CheckAudioDevice(EDataFlow flow);
    // A null probe restores the QtMultimedia one.
    static void SetProbe(std::shared_ptr<IAudioEndpointProbe> probe);
};
