#pragma once

#include <string>

namespace pel {

struct _LoginInfo {
    std::string token; // the SDK token
    std::string appId; // the SDK app id
};

enum EPtzType { PTZ_SHORT_CLICK = 0, PTZ_PRESS = 1, PTZ_RELEASE = 2 };

enum EPtzControlMode { PTZ_STOP = -1, PTZ_UP = 1, PTZ_DOWN = 2, PTZ_LEFT = 3, PTZ_RIGHT = 4 };

// Device status codes of OnDeviceStatus.
enum EDevStatus {
    DEV_STATUS_ONLINE = 0,
    DEV_STATUS_OFFLINE = 1,
    DEV_STATUS_ADDED = 2,
    DEV_STATUS_UNBOUND = 3,
    DEV_STATUS_CHANGED = 4,
    DEV_STATUS_UNSHARED = 5,
    DEV_STATUS_SLEEPING = 6,
    DEV_STATUS_OFF_BY_OWNER = 7,
};

} // namespace pel
