#pragma once

#include "provider/logbase/SdkCodes.h"

#include <string>

namespace pel {

// Start-up of the update library: it checks and keeps the identity of the
// application that later version checks name.
class IUpdate {
public:
    // 0 when the app id (8 hex digits, "-", 3 hex digits) and the app key
    // (20 letters or digits) are well formed; SDK_CODE_PARAM_ERROR otherwise, and the
    // identity kept from an earlier call stays.
    static int Init(const std::string& appId, const std::string& appKey, const std::string& confDir);
    static std::string AppId();
    static std::string ConfDir();
};

} // namespace pel
