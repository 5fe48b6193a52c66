#pragma once

#include <httplib.h>

#include <QJsonObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace democloud {

class DemoCloud;

// The signed gateway and the store service share "/gw/appapi/": one
// dispatcher checks the VSS signature and the login, then runs the route.
struct GatewayCall {
    const httplib::Request& request;
    std::map<std::string, std::string> params;
    std::string phone; // owner of the login token, when the route needs one
};

using GatewayHandler = std::function<void(DemoCloud&, const GatewayCall&, httplib::Response&)>;

struct GatewayRoute {
    std::string method;
    bool needsLogin = true;
    // Form names in key order. A bare (unquoted) part name is not read by the
    // HTTP layer; such parts take these names in the order they arrive.
    std::vector<std::string> formNames;
    GatewayHandler handler;
};

// path below "/gw/appapi/", for example "group/addGroup".
void addGatewayRoute(const std::string& path, GatewayRoute route);

QJsonObject gatewayEnvelope(int code, const char* msg);
std::string gatewayParam(const GatewayCall& call, const char* key);
// "{root}" in fixture texts becomes the server's own address.
QString withRoot(const DemoCloud& cloud, const QString& text);

} // namespace democloud
