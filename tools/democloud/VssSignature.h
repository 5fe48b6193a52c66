#pragma once

#include "PlatformSignature.h"

#include <QJsonObject>

#include <cstdint>
#include <map>
#include <string>

namespace httplib {
struct Request;
}

namespace democloud {

// Checks the "VSS-" signature of gateway and store requests: HMAC-SHA256 with
// the app's secret over the seven headers and every form value.
class VssSignature {
public:
    // fixture "vssApps": [{"appKey", "tenantCode", "appSecret"}].
    VssSignature(const QJsonObject& fixture, int64_t allowedSkewMs);

    // params: the form values by name (none for a GET).
    SignatureVerdict verify(
        const httplib::Request& request, const std::map<std::string, std::string>& params, int64_t nowMs) const;

    static std::string percentEncode(const std::string& text);
    // named: parameter names ("appKey", "time", ...) to values.
    static std::string sign(
        const std::string& method, const std::map<std::string, std::string>& named, const std::string& appSecret);

private:
    struct App {
        std::string tenantCode;
        std::string appSecret;
    };
    std::map<std::string, App> m_apps; // by app key
    int64_t m_allowedSkewMs;
};

} // namespace democloud
