// The device platform under /api/: every request is signed (MD5), most need
// a current login token in "AuthorizationToken".
#include "DemoCloud.h"
#include "RouteGroups.h"
#include "WireForm.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <map>

namespace democloud {

namespace {

constexpr const char* kPrefix = "/api/";

// Result codes of the platform.
constexpr int kCodeOk = 0;
constexpr int kCodeBadSignature = 1008;
constexpr int kCodeTokenExpired = 1009;
constexpr int kCodeNotLoggedIn = 1011;
constexpr int kCodeBadParameter = 1002;
constexpr int kCodeNoSuchDevice = 3001;
constexpr int kCodeClockSkew = 110012;

struct PlatformCall {
    const httplib::Request& request;
    std::map<std::string, std::string> params;
    std::string phone; // owner of the login token, when the path needs one
};

using PlatformHandler = std::function<void(DemoCloud&, const PlatformCall&, httplib::Response&)>;

struct PlatformRoute {
    std::string method;
    bool needsLogin;
    PlatformHandler handler;
};

QJsonObject envelope(int code, const char* msg)
{
    return QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("msg"), QString::fromUtf8(msg) } };
}

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string param(const PlatformCall& call, const char* key)
{
    const auto it = call.params.find(key);
    return it == call.params.end() ? std::string() : it->second;
}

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

void refreshToken(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string token = cloud.accounts().refreshToken(param(call, "phone"), param(call, "oldToken"));
    if (token.empty()) {
        DemoCloud::replyJson(response, envelope(kCodeNotLoggedIn, "login required"));
        return;
    }
    QJsonObject body = envelope(kCodeOk, "success");
    body.insert(QStringLiteral("data"), QJsonObject { { QStringLiteral("token"), qText(token) } });
    DemoCloud::replyJson(response, body);
}

void refreshJwtoken(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string jwtoken = cloud.accounts().refreshJwtoken(call.phone, param(call, "macId"));
    if (jwtoken.empty()) {
        DemoCloud::replyJson(response, envelope(kCodeNoSuchDevice, "no such device"));
        return;
    }
    QJsonObject body = envelope(kCodeOk, "success");
    body.insert(QStringLiteral("jwtoken"), qText(jwtoken));
    DemoCloud::replyJson(response, body);
}

void cameraRegions(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const QStringList ids = qText(param(call, "macIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (ids.isEmpty()) {
        DemoCloud::replyJson(response, envelope(kCodeBadParameter, "macIds missing"));
        return;
    }
    QJsonArray regions;
    for (const QString& id : ids) {
        if (!cloud.accounts().ownsDevice(call.phone, id.toStdString()))
            continue;
        regions.append(QJsonObject { { QStringLiteral("macId"), id },
            { QStringLiteral("dcsUrl"), qText(cloud.accounts().dcsUrl(id.toStdString())) } });
    }
    QJsonObject body = envelope(kCodeOk, "success");
    body.insert(QStringLiteral("data"), regions);
    DemoCloud::replyJson(response, body);
}

const std::map<std::string, PlatformRoute>& routes()
{
    static const std::map<std::string, PlatformRoute> table = {
        { "user/login/refreshToken", { "POST", false, refreshToken } },
        { "camera/auth/refreshJwtoken", { "GET", true, refreshJwtoken } },
        { "fusion/appManage/getCameraCurrentRegions", { "POST", true, cameraRegions } },
    };
    return table;
}

// Signature first, then a reply a test queued, then the login and the route.
void handle(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    cloud.record(request);
    const std::string path = decodedPath(request.target);

    switch (cloud.platformSignature().verify(request, DemoCloud::nowMs())) {
    case SignatureVerdict::Valid:
        break;
    case SignatureVerdict::Stale:
        DemoCloud::addDateHeader(response);
        DemoCloud::replyJson(response, envelope(kCodeClockSkew, "request time invalid"));
        return;
    case SignatureVerdict::Wrong:
    case SignatureVerdict::Replayed:
        DemoCloud::replyJson(response, envelope(kCodeBadSignature, "sign invalid"));
        return;
    }

    if (cloud.answerQueued(path, response))
        return;

    const auto route = routes().find(path.substr(std::string(kPrefix).size()));
    if (route == routes().end() || route->second.method != request.method) {
        DemoCloud::replyJson(response, envelope(404, "not found"), 404);
        return;
    }
    PlatformCall call { request, requestParams(request), {} };
    if (route->second.needsLogin) {
        switch (cloud.accounts().tokenState(request.get_header_value("AuthorizationToken"), &call.phone)) {
        case DemoAccounts::TokenState::Current:
            break;
        case DemoAccounts::TokenState::Expired:
            DemoCloud::replyJson(response, envelope(kCodeTokenExpired, "token expired"));
            return;
        case DemoAccounts::TokenState::Unknown:
            DemoCloud::replyJson(response, envelope(kCodeNotLoggedIn, "login required"));
            return;
        }
    }
    route->second.handler(cloud, call, response);
}

} // namespace

void registerDevicePlatformRoutes(DemoCloud& cloud)
{
    const std::string pattern = std::string(kPrefix) + ".*";
    auto handler
        = [&cloud](const httplib::Request& request, httplib::Response& response) { handle(cloud, request, response); };
    cloud.server().Get(pattern, handler);
    cloud.server().Post(pattern, handler);
}

} // namespace democloud
