/*
 * Answers whether the default microphone or speaker is usable by asking a replaceable probe, which
 * by default reads QtMultimedia's default devices. The probe is a process-wide shared pointer
 * guarded by a mutex and created on first use. SetProbe swaps the probe, and a null replacement
 * makes the next check create the Qt one again. Each check holds its own copy of the pointer, so a
 * swap during a check leaves the probe in use alive.
 */
#include "CMMNotificationClient.h"

#include "MediaModule.h"
#include "provider/logbase/LogBase.h"

#include <QAudioDeviceInfo>

#include <mutex>

using namespace mediamodule;

namespace {

class QtAudioEndpointProbe : public IAudioEndpointProbe {
public:
    AudioEndpointState defaultEndpoint(EDataFlow flow) override
    {
        const QAudioDeviceInfo device
            = flow == eCapture ? QAudioDeviceInfo::defaultInputDevice() : QAudioDeviceInfo::defaultOutputDevice();
        if (device.isNull())
            return AudioEndpointState::Missing;
        // A device that offers no usable format is present but not usable (disabled or unplugged).
        return device.preferredFormat().isValid() ? AudioEndpointState::Active : AudioEndpointState::Inactive;
    }
};

std::mutex g_probeMutex;
std::shared_ptr<IAudioEndpointProbe> g_probe;

std::shared_ptr<IAudioEndpointProbe> probe()
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    // Created lazily under the lock, so concurrent first checks build only one probe.
    if (!g_probe)
        g_probe = std::make_shared<QtAudioEndpointProbe>();
    return g_probe;
}

} // namespace

bool CMMNotificationClient::CheckAudioInputDevice()
{
    return CheckAudioDevice(eCapture);
}

bool CMMNotificationClient::CheckAudioOutputDevice()
{
    return CheckAudioDevice(eRender);
}

bool CMMNotificationClient::CheckAudioDevice(EDataFlow flow)
{
    // Missing and Inactive both log and fail; the number in each log line is the flow value, 0 for
    // render and 1 for capture.
    switch (probe()->defaultEndpoint(flow)) {
    case AudioEndpointState::Missing:
        VN_LOG_ERROR(kTag, "GetDefaultAudioEndpoint MMDeviceEnumerator fail,hr:{}", int(flow));
        return false;
    case AudioEndpointState::Inactive:
        VN_LOG_ERROR(kTag, "GetState state not active,status:{}", int(flow));
        return false;
    case AudioEndpointState::Active:
        break;
    }
    return true;
}

void CMMNotificationClient::SetProbe(std::shared_ptr<IAudioEndpointProbe> replacement)
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    g_probe = std::move(replacement);
}
