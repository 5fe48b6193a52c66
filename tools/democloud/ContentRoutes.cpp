// Content check of the user's shop name and the app entrances of a branch.
#include "DemoCloud.h"
#include "DemoDeviceRecords.h"
#include "DeviceRouteChecks.h"
#include "RouteGroups.h"
#include "cloud/CloudResultCodes.h"

namespace democloud {

namespace {

constexpr size_t kMaxContentBytes = 256;

// Only svcType "1" is served. Any other value, or a missing one, gets a bad-parameter reply naming
// svcType.
bool requireService(const PlatformCall& call, httplib::Response& response)
{
    if (platformParam(call, "svcType") == "1")
        return true;
    replyBadParameter(response, "svcType");
    return false;
}

void contentInfo(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    // When either guard fails the handler returns without writing more, so the guard is left to
    // fill in the response.
    if (!requireSelf(call, platformParam(call, "phone"), response) || !requireService(call, response))
        return;
    const DemoDeviceRecords::ContentCheck check = deviceRecords(cloud).contentCheck(call.phone);
    // A negative result is answered as success with an empty data object, not as an error.
    if (check.checkResult < 0) {
        replyData(response, QJsonObject());
        return;
    }
    replyData(response,
        QJsonObject { { QStringLiteral("checkResult"), check.checkResult },
            { QStringLiteral("contentEnable"), QString::fromStdString(check.contentEnable) },
            { QStringLiteral("latestContent"), QString::fromStdString(check.latestContent) } });
}

void commitContent(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string content = platformParam(call, "content");
    if (!requireSelf(call, platformParam(call, "phone"), response) || !requireService(call, response))
        return;
    // The limit counts bytes of the received string, not characters. An empty content is refused
    // as well, and nothing is stored.
    if (content.empty() || content.size() > kMaxContentBytes) {
        replyBadParameter(response, "content");
        return;
    }
    deviceRecords(cloud).commitContent(call.phone, content);
    DemoCloud::replyJson(response, platformEnvelope(cloudcode::kOk, "success"));
}

void entrance(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    // Unlike the other two routes, this one checks neither the caller's phone nor svcType. An
    // empty object from the records marks an unknown branch.
    const QJsonObject data = deviceRecords(cloud).entrance(platformParam(call, "branchId"));
    if (data.isEmpty()) {
        replyBadParameter(response, "branchId unknown");
        return;
    }
    replyData(response, data);
}

} // namespace

void registerContentRoutes(DemoCloud&)
{
    addPlatformRoute("fusion/contentCheck/getContentInfo", { "POST", true, contentInfo });
    addPlatformRoute("fusion/contentCheck/commitContent", { "POST", true, commitContent });
    addPlatformRoute("fusion/appManage/entrance", { "POST", true, entrance });
}

} // namespace democloud
