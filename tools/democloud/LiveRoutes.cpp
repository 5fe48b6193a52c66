// Live addresses of second-platform devices on their data service, and the
// check of the signed stream address before it is handed to the media
// endpoint.
#include "DemoCloud.h"
#include "PlatformRoutes.h"
#include "RouteGroups.h"
#include "WireForm.h"
#include "cloud/CloudResultCodes.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace democloud {

namespace {

// Sent as the timeout field of every live address reply.
constexpr int kLiveTimeoutSeconds = 30;

// The device's own token must come with every data-service request.
bool deviceAllowed(DemoCloud& cloud, const PlatformCall& call, const std::string& macId, httplib::Response& response)
{
    // Ownership is checked before the device token, so an unowned device always gets the
    // no-such-device code.
    if (!cloud.accounts().ownsDevice(call.phone, macId)) {
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kNoSuchDevice, "no such device"));
        return false;
    }
    if (!cloud.accounts().deviceTokenMatches(macId, call.request.get_header_value("AuthorizationJwtoken"))) {
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kJwtokenExpired, "jwtoken expired"));
        return false;
    }
    return true;
}

bool isDecimal(const std::string& text)
{
    // At most 18 digits keeps the value below the int64 maximum of 19 digits, so strtoll cannot
    // overflow.
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The stream signature: sorted key+value strings of the six signed names
// plus "/<mac_id>/playback<secret>", joined, MD5.
bool playbackSignatureValid(DemoCloud& cloud, const httplib::Request& request, const std::string& macId,
    const std::string& secret, int64_t allowedSkewMs)
{
    // "sign" itself is not signed; it is compared against the digest at the end.
    static const char* const kSigned[] = { "AppName", "AuthorizationToken", "DeviceId", "mac_id", "nonce", "time" };
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parseWirePairs(rawQuery(request.target))) {
        // A query with any key repeated is rejected outright.
        if (!values.emplace(key, value).second)
            return false;
    }
    std::vector<std::string> pieces { "/" + macId + "/playback" + secret };
    for (const char* key : kSigned) {
        const auto it = values.find(key);
        if (it == values.end())
            return false;
        pieces.push_back(key + it->second);
    }
    // Byte order puts the "/" piece first, then AppName, AuthorizationToken, DeviceId, mac_id,
    // nonce and time pieces, because keys decide the order before values do.
    std::sort(pieces.begin(), pieces.end());
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    const std::string expected
        = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toStdString();
    const std::string& time = values["time"];
    std::string phone;
    // All of these must hold: mac_id matches the path, sign matches the lowercase hex MD5 in any
    // case, time is decimal milliseconds within the allowed skew of now, and the
    // AuthorizationToken is current and belongs to the device's owner.
    return values["mac_id"] == macId && lowerCase(values["sign"]) == expected && isDecimal(time)
        && std::llabs(std::strtoll(time.c_str(), nullptr, 10) - DemoCloud::nowMs()) <= allowedSkewMs
        && cloud.accounts().tokenState(values["AuthorizationToken"], &phone) == DemoAccounts::TokenState::Current
        && cloud.accounts().ownsDevice(phone, macId);
}

} // namespace

void registerLiveRoutes(DemoCloud& cloud)
{
    addPlatformRoute("dcs/device/getLiveAddress",
        { "GET", true, [](DemoCloud& cloud, const PlatformCall& call, httplib::Response& response) {
             // The returned address points at this server's /live/ route for the same mac, which
             // then checks the stream signature.
             const std::string macId = platformParam(call, "macId");
             if (!deviceAllowed(cloud, call, macId, response))
                 return;
             QJsonObject body = platformEnvelope(cloudcode::kOk, "success");
             body.insert(QStringLiteral("data"),
                 QJsonObject {
                     { QStringLiteral("flv"), QString::fromStdString(cloud.root() + "live/" + macId + ".flv") },
                     { QStringLiteral("timeout"), kLiveTimeoutSeconds } });
             DemoCloud::replyJson(response, body);
         } });

    addPlatformRoute("dcs/device/keepLiveAddress",
        { "POST", true, [](DemoCloud& cloud, const PlatformCall& call, httplib::Response& response) {
             // Keeping the address alive only checks the device again and replies success.
             if (deviceAllowed(cloud, call, platformParam(call, "macId"), response))
                 DemoCloud::replyJson(response, platformEnvelope(cloudcode::kOk, "success"));
         } });

    // The secret and skew are read once at registration. A missing skew defaults to 300000 ms.
    const std::string secret = cloud.fixture().value(QStringLiteral("playbackSignSecret")).toString().toStdString();
    const int64_t allowedSkewMs = int64_t(cloud.fixture().value(QStringLiteral("allowedSkewMs")).toDouble(300000));
    // A valid signature is sent on to the media endpoint with the same query.
    cloud.server().Get(R"(/live/([A-Za-z0-9_.-]+)\.flv)",
        [&cloud, secret, allowedSkewMs](const httplib::Request& request, httplib::Response& response) {
            cloud.record(request);
            // The path pattern admits only letters, digits, '_', '.' and '-' in the mac.
            const std::string macId = request.matches[1];
            if (!playbackSignatureValid(cloud, request, macId, secret, allowedSkewMs))
                return DemoCloud::replyJson(response, platformEnvelope(cloudcode::kBadSignature, "sign invalid"), 403);
            // The raw query is passed on unchanged, so the media endpoint receives the same signed
            // values.
            response.set_redirect("/media/live/" + macId + ".flv?" + rawQuery(request.target), 302);
        });
}

} // namespace democloud
