// The signed gateway under /gw/appapi/ (groups, suspects) with the dispatcher
// that the store routes share, and the member pictures under /gw/pictures/.
#include "DemoCloud.h"
#include "GatewayService.h"
#include "RouteGroups.h"
#include "VssSignature.h"
#include "WireForm.h"
#include "cloud/CloudResultCodes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <mutex>

namespace democloud {

namespace {

// Gateway paths are looked up by what follows this prefix.
constexpr const char* kPrefix = "/gw/appapi/";
constexpr const char* kPicturePrefix = "/gw/pictures/";
// Five minutes, used when the fixture gives no allowedSkewMs.
constexpr int64_t kDefaultAllowedSkewMs = 5 * 60 * 1000;

// A function-local static is built on first use, so registration from any file can fill it without
// depending on static initialisation order.
std::map<std::string, GatewayRoute>& routeTable()
{
    static std::map<std::string, GatewayRoute> table;
    return table;
}

struct Group {
    std::string owner;
    QJsonObject record;
};

// Guards g_groups and g_nextGroup together, since httplib may run handlers on several threads.
std::mutex g_groupMutex;
std::vector<Group> g_groups;
int g_nextGroup = 1;

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Form values by name; parts whose name the HTTP layer could not read take
// the route's names in arrival order.
std::map<std::string, std::string> formParams(const httplib::Request& request, const GatewayRoute& route)
{
    // For names {"deviceIds","groupName","time"}, three unnamed parts become deviceIds, groupName
    // and time in that order. A fourth becomes "#unnamed3". A name that appears twice keeps the
    // last content.
    std::map<std::string, std::string> params;
    size_t unnamed = 0;
    for (const auto& [name, part] : request.files) {
        if (!name.empty())
            params[name] = part.content;
        else if (unnamed < route.formNames.size())
            params[route.formNames[unnamed++]] = part.content;
        else
            params["#unnamed" + std::to_string(unnamed++)] = part.content;
    }
    return params;
}

// The recorded body of a multipart request lists its parts as parsed.
void recordParts(DemoCloud& cloud, const httplib::Request& request)
{
    // Only multipart bodies are replaced by the JSON list of parts. The change is made on a copy,
    // so the request the handler sees is unchanged.
    QJsonArray parts;
    for (const auto& [name, part] : request.files) {
        parts.append(QJsonObject { { QStringLiteral("name"), qText(name) },
            { QStringLiteral("contentType"), qText(part.content_type) },
            { QStringLiteral("content"), qText(part.content) } });
    }
    httplib::Request copy = request;
    if (request.is_multipart_form_data())
        copy.body = QJsonDocument(parts).toJson(QJsonDocument::Compact).toStdString();
    cloud.record(copy);
}

void handle(
    DemoCloud& cloud, const VssSignature& signature, const httplib::Request& request, httplib::Response& response)
{
    // Recording comes first, so rejected and unknown requests still appear in the record.
    recordParts(cloud, request);
    const std::string path = decodedPath(request.target);
    const auto route = routeTable().find(path.substr(std::string(kPrefix).size()));
    // A known path called with the wrong method gets the same 404 as an unknown path.
    if (route == routeTable().end() || route->second.method != request.method) {
        DemoCloud::replyJson(response, gatewayEnvelope(404, "not found"), 404);
        return;
    }
    // Only POST calls get form parameters; GET calls are checked with an empty map.
    GatewayCall call { request,
        request.method == "POST" ? formParams(request, route->second) : std::map<std::string, std::string> {}, {} };

    // The signature is checked before queued answers and before login, so a queued reply is only
    // returned to a correctly signed request.
    switch (signature.verify(request, call.params, DemoCloud::nowMs())) {
    case SignatureVerdict::Valid:
        break;
    case SignatureVerdict::Stale:
        // A stale request's reply carries a Date header along with the clock-skew code.
        DemoCloud::addDateHeader(response);
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kClockSkew, "request time invalid"));
        return;
    case SignatureVerdict::Wrong:
    case SignatureVerdict::Replayed:
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kBadSignature, "sign invalid"));
        return;
    }
    // A queued reply for this path replaces both the login check and the route handler.
    if (cloud.answerQueued(path, response))
        return;
    if (route->second.needsLogin) {
        // For a current token, tokenState fills call.phone, which handlers use as the caller.
        switch (cloud.accounts().tokenState(request.get_header_value("VSS-Authorization-Token"), &call.phone)) {
        case DemoAccounts::TokenState::Current:
            break;
        case DemoAccounts::TokenState::Expired:
            DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kTokenExpired, "token expired"));
            return;
        case DemoAccounts::TokenState::Unknown:
            DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kLoginLost, "login required"));
            return;
        }
    }
    route->second.handler(cloud, call, response);
}

void addGroup(DemoCloud& cloud, const GatewayCall& call, httplib::Response& response)
{
    // groupName is required. deviceIds is optional JSON of the form {"deviceIdList":[...]}, and
    // each id must belong to the caller. Every failure returns before the group is stored, so no
    // partial group is kept.
    const std::string name = gatewayParam(call, "groupName");
    if (name.empty()) {
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kBadParameter, "groupName missing"));
        return;
    }
    QJsonArray ids;
    if (call.params.count("deviceIds")) {
        QJsonParseError error {};
        const QJsonDocument doc
            = QJsonDocument::fromJson(QByteArray::fromStdString(gatewayParam(call, "deviceIds")), &error);
        if (!doc.isObject() || !doc.object().value(QStringLiteral("deviceIdList")).isArray()) {
            DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kBadParameter, "deviceIds malformed"));
            return;
        }
        ids = doc.object().value(QStringLiteral("deviceIdList")).toArray();
        for (const QJsonValue& id : ids) {
            if (!cloud.accounts().ownsDevice(call.phone, id.toString().toStdString())) {
                DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kNoSuchDevice, "no such device"));
                return;
            }
        }
    }
    QJsonObject record;
    {
        std::lock_guard<std::mutex> lock(g_groupMutex);
        // Ids run grp-1, grp-2, and so on, from one counter shared by all owners. Incrementing it
        // under the lock keeps them unique.
        record = QJsonObject { { QStringLiteral("groupId"), QStringLiteral("grp-%1").arg(g_nextGroup++) },
            { QStringLiteral("groupName"), qText(name) }, { QStringLiteral("deviceIdList"), ids } };
        g_groups.push_back({ call.phone, record });
    }
    QJsonObject body = gatewayEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"), record);
    DemoCloud::replyJson(response, body);
}

// Lists only the caller's groups, in creation order; an owner with none gets an empty array.
void getAllGroup(DemoCloud&, const GatewayCall& call, httplib::Response& response)
{
    QJsonArray list;
    {
        std::lock_guard<std::mutex> lock(g_groupMutex);
        for (const Group& group : g_groups) {
            if (group.owner == call.phone)
                list.append(group.record);
        }
    }
    QJsonObject body = gatewayEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"), list);
    DemoCloud::replyJson(response, body);
}

// Every caller gets the same fixture members. Four fields are copied as they are, and the two
// picture addresses get {root} replaced.
void batchSuspectMap(DemoCloud& cloud, const GatewayCall&, httplib::Response& response)
{
    QJsonArray list;
    for (const QJsonValue& value : cloud.fixture().value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        QJsonObject push;
        for (const char* key : { "time", "macId", "macName", "personId" })
            push.insert(QLatin1String(key), member.value(QLatin1String(key)));
        for (const char* key : { "picUrl", "personPicUrl" })
            push.insert(QLatin1String(key), withRoot(cloud, member.value(QLatin1String(key)).toString()));
        list.append(push);
    }
    QJsonObject body = gatewayEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"), list);
    DemoCloud::replyJson(response, body);
}

// These pictures need no signature or login. The name is the path after the prefix. A missing or
// non-string fixture entry gives a 404 with an empty body, otherwise the base64 text is decoded
// into PNG bytes.
void picture(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    cloud.record(request);
    const std::string path = decodedPath(request.target);
    if (cloud.answerQueued(path, response))
        return;
    const QString name = qText(path.substr(std::string(kPicturePrefix).size()));
    const QJsonValue picture = cloud.fixture().value(QStringLiteral("memberPictures")).toObject().value(name);
    if (!picture.isString()) {
        response.status = 404;
        return;
    }
    response.set_content(QByteArray::fromBase64(picture.toString().toLatin1()).toStdString(), "image/png");
}

} // namespace

void addGatewayRoute(const std::string& path, GatewayRoute route)
{
    // Registering a path again replaces the earlier route.
    routeTable()[path] = std::move(route);
}

QJsonObject gatewayEnvelope(int code, const char* msg)
{
    return QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("msg"), QString::fromUtf8(msg) } };
}

std::string gatewayParam(const GatewayCall& call, const char* key)
{
    const auto it = call.params.find(key);
    // A missing key and an empty value both give an empty string.
    return it == call.params.end() ? std::string() : it->second;
}

QString withRoot(const DemoCloud& cloud, const QString& text)
{
    QString result = text;
    // Every occurrence of "{root}" is replaced, not only the first.
    return result.replace(QStringLiteral("{root}"), qText(cloud.root()));
}

void registerGatewayRoutes(DemoCloud& cloud)
{
    addGatewayRoute("group/addGroup", { "POST", true, { "deviceIds", "groupName", "time" }, addGroup });
    addGatewayRoute("group/getAllGroup", { "POST", true, { "time" }, getAllGroup });
    addGatewayRoute("ai/batchSuspectMap", { "POST", true, { "time" }, batchSuspectMap });

    // A single verifier is shared by the copies of the handler lambda that serve GET and POST.
    auto signature = std::make_shared<VssSignature>(cloud.fixture(),
        int64_t(cloud.fixture().value(QStringLiteral("allowedSkewMs")).toDouble(double(kDefaultAllowedSkewMs))));
    auto handler = [&cloud, signature](const httplib::Request& request, httplib::Response& response) {
        handle(cloud, *signature, request, response);
    };
    // The same dispatcher serves GET and POST; other methods are not registered under the prefix.
    const std::string pattern = std::string(kPrefix) + ".*";
    cloud.server().Get(pattern, handler);
    cloud.server().Post(pattern, handler);
    cloud.server().Get(std::string(kPicturePrefix) + ".*",
        [&cloud](const httplib::Request& request, httplib::Response& response) { picture(cloud, request, response); });
}

} // namespace democloud
