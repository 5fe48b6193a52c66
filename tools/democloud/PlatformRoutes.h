#pragma once

#include <httplib.h>

#include <QJsonObject>

#include <functional>
#include <map>
#include <string>

namespace democloud {

class DemoCloud;

// One signed device-platform request that passed the signature check (and
// the login check when its route asks for one).
struct PlatformCall {
    const httplib::Request& request;
    std::map<std::string, std::string> params;
    std::string phone; // owner of the login token, when the route needs one
};

using PlatformHandler = std::function<void(DemoCloud&, const PlatformCall&, httplib::Response&)>;

struct PlatformRoute {
    std::string method;
    bool needsLogin;
    PlatformHandler handler;
};

// Adds a path under /api/ (without that prefix) to the device platform.
// Route groups call it while they register, before the server runs.
void addPlatformRoute(const std::string& path, PlatformRoute route);

QJsonObject platformEnvelope(int code, const char* msg);
std::string platformParam(const PlatformCall& call, const char* key);

} // namespace democloud
