#pragma once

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

// Result codes of the user API besides those of the cloud.
enum UserApiCode {
    USER_API_OK = 0,
    USER_API_TOKEN_NOT_EXIST = 36025,
    USER_API_PARAM_ERROR = 36051,
    USER_API_TOKEN_EXPIRED = 36054,
};

} // namespace pel
