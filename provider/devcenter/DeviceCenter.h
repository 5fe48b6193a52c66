#pragma once

#include "DeviceCenterTypes.h"

#include <memory>
#include <string>

namespace pel {

class SdkServiceThread;

// The device centre. Used as a base class: the answers of the
// asynchronous requests arrive in the virtual callbacks, on the centre's
// own thread, in the order the requests were made.
class DeviceCenter {
public:
    DeviceCenter();
    virtual ~DeviceCenter();
    DeviceCenter(const DeviceCenter&) = delete;
    DeviceCenter& operator=(const DeviceCenter&) = delete;

    static int Init(const std::string& appId, const std::string& appKey, const std::string& confDir);

    // Answers in OnGetDeviceConfig with userData handed back; 0 when queued.
    int GetDeviceConfig(const _DCAuthInfo& auth, void* userData, bool refresh);
    // Answers in OnGetDeviceType; 0 when queued.
    int GetDeviceType(const _DCAuthInfo& auth);
    // Blocking; 0 when the cloud took the new name.
    int UpdateDeviceName(const _DCAuthInfo& auth, const std::string& utf8Name);
    // Blocking; quality 0 standard, 1 high, 2 full high definition.
    int UpdateVideoQuality(const _DCAuthInfo& auth, int quality);

    // A failed request gives a non-zero code and no configuration.
    virtual void OnGetDeviceConfig(int code, std::shared_ptr<DeviceConfig> config, void* userData);
    virtual void OnGetDeviceType(int code, int deviceType);

protected:
    // Derived classes call this first in their destructor so that no
    // callback reaches a half-destroyed object.
    void StopDeviceCenter();

private:
    std::unique_ptr<SdkServiceThread> m_thread;
};

} // namespace pel
