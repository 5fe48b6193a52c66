/*
 * Holds the shared checks and reply helpers of the device routes. Each require function either
 * returns true so the handler goes on, or writes a platform envelope with an error code and
 * returns false, so the handler only has to return. requireDeviceToken runs requireOwner first,
 * and success replies wrap their data in a kOk envelope.
 */
#include "DeviceRouteChecks.h"

#include "DemoCloud.h"
#include "DemoDeviceRecords.h"
#include "cloud/CloudResultCodes.h"

namespace democloud {

DemoDeviceRecords& deviceRecords(DemoCloud& cloud)
{
    // Made on the first request; the server lives as long as the process.
    static DemoDeviceRecords records(cloud.fixture());
    return records;
}

bool requireOwner(DemoCloud& cloud, const PlatformCall& call, const std::string& macId, httplib::Response& response)
{
    if (cloud.accounts().ownsDevice(call.phone, macId))
        return true;
    DemoCloud::replyJson(response, platformEnvelope(cloudcode::kNoSuchDevice, "no such device"));
    return false;
}

bool requireDeviceToken(
    DemoCloud& cloud, const PlatformCall& call, const std::string& macId, httplib::Response& response)
{
    if (!requireOwner(cloud, call, macId, response))
        return false;
    if (cloud.accounts().deviceTokenMatches(macId, call.request.get_header_value("AuthorizationJwtoken")))
        return true;
    DemoCloud::replyJson(response, platformEnvelope(cloudcode::kJwtokenExpired, "jwtoken invalid"));
    return false;
}

bool requireSelf(const PlatformCall& call, const std::string& phone, httplib::Response& response)
{
    // An empty phone fails even when the login phone is also empty.
    if (!phone.empty() && phone == call.phone)
        return true;
    replyBadParameter(response, "user does not match the login");
    return false;
}

bool requireNumber(const PlatformCall& call, const char* key, int64_t* value, httplib::Response& response)
{
    const std::string text = platformParam(call, key);
    // Accepts one optional leading minus and 1 to 18 characters in all, so the value fits int64_t
    // and stoll cannot throw. For example, "-5" passes, while "", "-", "+5" and "1e3" fail.
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool ok
        = text.size() > first && text.size() <= 18 && text.find_first_not_of("0123456789", first) == std::string::npos;
    if (ok) {
        *value = std::stoll(text);
        return true;
    }
    replyBadParameter(response, key);
    return false;
}

void replyData(httplib::Response& response, const QJsonValue& data)
{
    QJsonObject body = platformEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"), data);
    DemoCloud::replyJson(response, body);
}

void replyBadParameter(httplib::Response& response, const char* what)
{
    DemoCloud::replyJson(response, platformEnvelope(cloudcode::kBadParameter, what));
}

} // namespace democloud
