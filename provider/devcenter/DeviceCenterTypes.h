#pragma once

#include <cstdint>
#include <string>

namespace pel {

// Who asks about which device: device id, SDK token, share id.
struct _DCAuthInfo {
    std::string deviceId;
    std::string token;
    std::string shareId;
};

// The configuration answer of one device.
struct DeviceConfig {
    std::string detailText;
    bool statusValid = false;
    int32_t statusCode = 0; // 1 online, 0 offline, 4 switched off by the owner
    bool configFlag2 = false;
    bool supportsPtz = false;
    bool configFlag1 = false;
    bool supportsTalk = false;
    bool cloudPresent = false;
    int32_t cloudValue = 0;
    bool supportsFaceDetection = false;
    std::string cameraType;
    std::string configText1;
    std::string configText2;
};

} // namespace pel
