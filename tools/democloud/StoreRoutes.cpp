// The store service under /gw/appapi/: member alerts and points, the notice
// setting, device product ids and the version offer.
#include "DemoCloud.h"
#include "GatewayService.h"
#include "RouteGroups.h"
#include "VersionOffer.h"
#include "cloud/CloudResultCodes.h"

#include <QJsonArray>
#include <QStringList>
#include <QVersionNumber>

#include <mutex>

namespace democloud {

namespace {

// Guards both override maps below. The fixture itself is read without it.
std::mutex g_storeMutex;
// Only members whose points were changed have an entry here; the others keep their fixture points.
std::map<std::string, int> g_points; // by memberId, once changed
// Phones absent from this map fall back to the fixture value.
std::map<std::string, int> g_weixinPush; // by phone, once set

// The success envelope with the payload added under "data".
QJsonObject okWithData(const QJsonValue& data)
{
    QJsonObject body = gatewayEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"), data);
    return body;
}

// Returns the fixture members whose personId is in the comma-separated list. Empty parts are
// skipped, so "p1,,p2" asks for p1 and p2. Ids that match no member add no row, so a list where
// nothing matches still answers OK with an empty memberList.
void queryByPersonId(DemoCloud& cloud, const GatewayCall& call, httplib::Response& response)
{
    const QStringList ids
        = QString::fromStdString(gatewayParam(call, "personIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (ids.isEmpty()) {
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kBadParameter, "personIds missing"));
        return;
    }
    QJsonArray list;
    // Held for the whole loop, so one reply never mixes points from before and after a concurrent
    // update.
    std::lock_guard<std::mutex> lock(g_storeMutex);
    for (const QJsonValue& value : cloud.fixture().value(QStringLiteral("members")).toArray()) {
        QJsonObject member = value.toObject();
        // Rows follow fixture order, not the order of the ids, and a repeated id does not repeat a
        // row.
        if (!ids.contains(member.value(QStringLiteral("personId")).toString()))
            continue;
        const auto changed = g_points.find(member.value(QStringLiteral("memberId")).toString().toStdString());
        if (changed != g_points.end())
            member.insert(QStringLiteral("points"), changed->second);
        // These fields are stripped from the query reply, so a member never carries them here.
        for (const char* pushOnly : { "time", "macId", "macName", "picUrl", "personPicUrl" })
            member.remove(QLatin1String(pushOnly));
        list.append(member);
    }
    DemoCloud::replyJson(response, okWithData(QJsonObject { { QStringLiteral("memberList"), list } }));
}

void updateMember(DemoCloud& cloud, const GatewayCall& call, httplib::Response& response)
{
    const std::string memberId = gatewayParam(call, "memberId");
    bool isNumber = false;
    // Only whole numbers pass: "12" is accepted, while "1.5", an empty value or a negative number
    // are refused.
    const int points = QString::fromStdString(gatewayParam(call, "points")).toInt(&isNumber);
    if (!isNumber || points < 0) {
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kBadParameter, "points must be a whole number"));
        return;
    }
    // The member must exist in the fixture; an unknown memberId gets the no-such-member reply and
    // nothing is stored.
    for (const QJsonValue& value : cloud.fixture().value(QStringLiteral("members")).toArray()) {
        if (value.toObject().value(QStringLiteral("memberId")).toString().toStdString() == memberId) {
            std::lock_guard<std::mutex> lock(g_storeMutex);
            g_points[memberId] = points;
            DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kOk, "success"));
            return;
        }
    }
    DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kNoSuchMember, "no such member"));
}

void getWeixinPush(DemoCloud& cloud, const GatewayCall& call, httplib::Response& response)
{
    // The fixture's weixinPush, or 0 when absent, applies until this phone sets its own value.
    int status = cloud.fixture().value(QStringLiteral("weixinPush")).toInt(0);
    {
        std::lock_guard<std::mutex> lock(g_storeMutex);
        const auto it = g_weixinPush.find(call.phone);
        if (it != g_weixinPush.end())
            status = it->second;
    }
    DemoCloud::replyJson(response, okWithData(QJsonObject { { QStringLiteral("status"), status } }));
}

void setWeixinPush(DemoCloud&, const GatewayCall& call, httplib::Response& response)
{
    const std::string status = gatewayParam(call, "status");
    // Only the exact strings "0" and "1" are accepted, so "01" or "true" are refused.
    if (status != "0" && status != "1") {
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kBadParameter, "status must be 0 or 1"));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_storeMutex);
        g_weixinPush[call.phone] = status == "1" ? 1 : 0;
    }
    DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kOk, "success"));
}

void getDeviceProductId(DemoCloud& cloud, const GatewayCall& call, httplib::Response& response)
{
    const std::string macId = gatewayParam(call, "macId");
    const QJsonValue productId
        = cloud.fixture().value(QStringLiteral("productIds")).toObject().value(QString::fromStdString(macId));
    // An unowned device and one without a string product id get the same reply, so the caller
    // cannot tell the two cases apart.
    if (!cloud.accounts().ownsDevice(call.phone, macId) || !productId.isString()) {
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kNoSuchDevice, "no such device"));
        return;
    }
    DemoCloud::replyJson(response, okWithData(QJsonObject { { QStringLiteral("productId"), productId } }));
}

void checkVersionUpdate(DemoCloud& cloud, const GatewayCall& call, httplib::Response& response)
{
    const QVersionNumber current
        = QVersionNumber::fromString(QString::fromStdString(gatewayParam(call, "currentVersion")));
    // QVersionNumber parses only the leading numeric segments. An empty or non-numeric value gives
    // a null version and this error.
    if (current.isNull()) {
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kBadParameter, "currentVersion missing"));
        return;
    }
    DemoCloud::replyJson(response, okWithData(versionOfferFor(cloud, current)));
}

} // namespace

void registerStoreRoutes(DemoCloud&)
{
    // Registered on the gateway route table; each entry lists the parameters its handler reads.
    addGatewayRoute("ai/queryByPersonId", { "POST", true, { "personIds" }, queryByPersonId });
    addGatewayRoute("member/updateMember", { "POST", true, { "memberId", "points" }, updateMember });
    addGatewayRoute("setting/getWeixinPush", { "GET", true, {}, getWeixinPush });
    addGatewayRoute("setting/setWeixinPush", { "POST", true, { "status" }, setWeixinPush });
    addGatewayRoute("device/getDeviceProductId", { "POST", true, { "macId" }, getDeviceProductId });
    addGatewayRoute("version/checkVersionUpdate",
        { "POST", false, { "appName", "currentDeviceType", "currentVersion" }, checkVersionUpdate });
}

} // namespace democloud
