#pragma once

#include "provider/logbase/SdkCodes.h"

#include <cstdint>
#include <string>

namespace pel {

// One SDK device of the user's list; field order is the library's.
struct _DeviceInfo {
    std::string statusWord; // "On", "OffByManual", ...
    std::string deviceId;
    std::string name;
    std::string cloudDid;
    std::string text5; // not interpreted by the client
    std::string displayId;
    std::string availability; // "available" when reachable
    std::string text8; // not interpreted by the client
    std::string shareId;
    std::string shareStatus; // "3": shared to this user
    int32_t value1 = 0;
    int32_t value2 = 0;
};

} // namespace pel
