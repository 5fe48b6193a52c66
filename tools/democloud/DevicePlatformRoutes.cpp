// The device platform under /api/: every request is signed (MD5), most need
// a current login token in "AuthorizationToken".
#include "DemoCloud.h"
#include "PlatformRoutes.h"
#include "RouteGroups.h"
#include "WireForm.h"
#include "cloud/CloudResultCodes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <map>

namespace democloud {

namespace {

// Each route key is the decoded path with this prefix cut off.
constexpr const char* kPrefix = "/api/";

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Reads parameters from the query for GET, and from the body when the Content-Type starts with the
// URL-encoded type. Otherwise the body is read as a JSON object, and a body that is not one gives
// no parameters. When a key repeats, emplace keeps its first value.
std::map<std::string, std::string> requestParams(const httplib::Request& request)
{
    std::map<std::string, std::string> params;
    const std::string type = request.get_header_value("Content-Type");
    if (request.method == "GET") {
        for (const auto& [key, value] : parseWirePairs(rawQuery(request.target)))
            params.emplace(key, value);
    } else if (type.rfind("application/x-www-form-urlencoded", 0) == 0) {
        for (const auto& [key, value] : parseWirePairs(request.body))
            params.emplace(key, value);
    } else {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        for (auto it = body.begin(); it != body.end(); ++it)
            params.emplace(it.key().toStdString(), it.value().toVariant().toString().toStdString());
    }
    return params;
}

// Needs no login token: the phone and old token in the parameters are traded for a new token, and
// an empty result is answered with kLoginLost.
void refreshToken(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string token
        = cloud.accounts().refreshToken(platformParam(call, "phone"), platformParam(call, "oldToken"));
    if (token.empty()) {
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kLoginLost, "login required"));
        return;
    }
    QJsonObject body = platformEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"), QJsonObject { { QStringLiteral("token"), qText(token) } });
    DemoCloud::replyJson(response, body);
}

void refreshJwtoken(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    // Uses the phone resolved from the login token, not a parameter; an empty jwtoken is answered
    // with kNoSuchDevice.
    const std::string jwtoken = cloud.accounts().refreshJwtoken(call.phone, platformParam(call, "macId"));
    if (jwtoken.empty()) {
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kNoSuchDevice, "no such device"));
        return;
    }
    QJsonObject body = platformEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("jwtoken"), qText(jwtoken));
    DemoCloud::replyJson(response, body);
}

void cameraRegions(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    // Splits on commas and drops empty pieces, so "a,,b," gives a and b.
    const QStringList ids = qText(platformParam(call, "macIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (ids.isEmpty()) {
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kBadParameter, "macIds missing"));
        return;
    }
    QJsonArray regions;
    for (const QString& id : ids) {
        // Devices the caller does not own are left out rather than failing the request.
        if (!cloud.accounts().ownsDevice(call.phone, id.toStdString()))
            continue;
        regions.append(QJsonObject { { QStringLiteral("macId"), id },
            { QStringLiteral("dcsUrl"), qText(cloud.accounts().dcsUrl(id.toStdString())) } });
    }
    QJsonObject body = platformEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"), regions);
    DemoCloud::replyJson(response, body);
}

std::map<std::string, PlatformRoute>& routes()
{
    // A function-local static, so the table exists before any addPlatformRoute call adds to it.
    static std::map<std::string, PlatformRoute> table = {
        { "user/login/refreshToken", { "POST", false, refreshToken } },
        { "camera/auth/refreshJwtoken", { "GET", true, refreshJwtoken } },
        { "fusion/appManage/getCameraCurrentRegions", { "POST", true, cameraRegions } },
    };
    return table;
}

// Signature first, then a reply a test queued, then the login and the route.
void handle(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    // Recorded before any check, so tests also see rejected requests.
    cloud.record(request);
    const std::string path = decodedPath(request.target);

    switch (cloud.platformSignature().verify(request, DemoCloud::nowMs())) {
    case SignatureVerdict::Valid:
        break;
    case SignatureVerdict::Stale:
        // Only the stale case adds a Date header to its kClockSkew reply.
        DemoCloud::addDateHeader(response);
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kClockSkew, "request time invalid"));
        return;
    case SignatureVerdict::Wrong:
    case SignatureVerdict::Replayed:
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kBadSignature, "sign invalid"));
        return;
    }

    // A queued reply is used only after the signature passes, and it skips both routing and the
    // login check.
    if (cloud.answerQueued(path, response))
        return;

    // Only /api/.* reaches this handler, so cutting kPrefix's length leaves the key; for example,
    // /api/dcs/device/macCap gives dcs/device/macCap.
    const auto route = routes().find(path.substr(std::string(kPrefix).size()));
    // A known path asked with the other method gets the same 404, both as HTTP status and as code.
    if (route == routes().end() || route->second.method != request.method) {
        DemoCloud::replyJson(response, platformEnvelope(404, "not found"), 404);
        return;
    }
    // phone starts empty and is handed to tokenState to fill on login routes.
    PlatformCall call { request, requestParams(request), {} };
    if (route->second.needsLogin) {
        switch (cloud.accounts().tokenState(request.get_header_value("AuthorizationToken"), &call.phone)) {
        case DemoAccounts::TokenState::Current:
            break;
        case DemoAccounts::TokenState::Expired:
            DemoCloud::replyJson(response, platformEnvelope(cloudcode::kTokenExpired, "token expired"));
            return;
        case DemoAccounts::TokenState::Unknown:
            DemoCloud::replyJson(response, platformEnvelope(cloudcode::kLoginLost, "login required"));
            return;
        }
    }
    route->second.handler(cloud, call, response);
}

} // namespace

void addPlatformRoute(const std::string& path, PlatformRoute route)
{
    // Replaces any route already stored under the same path.
    routes()[path] = std::move(route);
}

QJsonObject platformEnvelope(int code, const char* msg)
{
    return QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("msg"), QString::fromUtf8(msg) } };
}

std::string platformParam(const PlatformCall& call, const char* key)
{
    const auto it = call.params.find(key);
    return it == call.params.end() ? std::string() : it->second;
}

void registerDevicePlatformRoutes(DemoCloud& cloud)
{
    // One handler serves GET and POST; handle checks each route's own method.
    const std::string pattern = std::string(kPrefix) + ".*";
    auto handler
        = [&cloud](const httplib::Request& request, httplib::Response& response) { handle(cloud, request, response); };
    cloud.server().Get(pattern, handler);
    cloud.server().Post(pattern, handler);
}

} // namespace democloud
