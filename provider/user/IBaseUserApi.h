#pragma once

#include <string>

namespace pel {

// Start-up of the user library.
class IBaseUserApi {
public:
    // 0 when the app id and key are set; later calls name that app.
    static int Init(const std::string& appId, const std::string& appKey, const std::string& confDir);
    static std::string AppId();
};

} // namespace pel
