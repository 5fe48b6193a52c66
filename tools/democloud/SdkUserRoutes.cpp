// The SDK user service: login with the platform's login token, the SDK
// token and the SDK device list of the account.
#include "DemoCloud.h"
#include "RouteGroups.h"
#include "SdkDirectory.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace democloud {

namespace {

// Maps a directory device to the row the client reads. switchedOff becomes status "OffByManual" or
// "On", and online becomes availability "available" or "offline". The string fields are copied
// unchanged.
QJsonObject listRow(const SdkDirectory::Device& device)
{
    return QJsonObject { { QStringLiteral("status"), device.switchedOff ? "OffByManual" : "On" },
        { QStringLiteral("deviceId"), QString::fromStdString(device.deviceId) },
        { QStringLiteral("name"), QString::fromStdString(device.name) },
        { QStringLiteral("cloudDid"), QString::fromStdString(device.cloudDid) },
        { QStringLiteral("displayId"), QString::fromStdString(device.displayId) },
        { QStringLiteral("availability"), device.online ? "available" : "offline" },
        { QStringLiteral("shareId"), QString::fromStdString(device.shareId) },
        { QStringLiteral("shareStatus"), QString::fromStdString(device.shareStatus) } };
}

// Exchanges the platform login token for an SDK token. The phone, token and deviceType fields must
// all be non-empty, or the answer is a parameter error. The token must then be current and owned
// by that same phone. An expired token, or a valid token of another account, gives the
// token-expired code.
void login(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    // A body that is not a JSON object parses to an empty object and fails the field check as a
    // parameter error.
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    const std::string phone = body.value(QStringLiteral("phone")).toString().toStdString();
    const std::string token = body.value(QStringLiteral("token")).toString().toStdString();
    if (phone.empty() || token.empty() || body.value(QStringLiteral("deviceType")).toString().isEmpty()) {
        DemoCloud::replyJson(response, SdkDirectory::envelope(pel::SDK_CODE_PARAM_ERROR));
        return;
    }
    std::string owner;
    if (cloud.accounts().tokenState(token, &owner) != DemoAccounts::TokenState::Current || owner != phone) {
        DemoCloud::replyJson(response, SdkDirectory::envelope(pel::SDK_CODE_TOKEN_EXPIRED));
        return;
    }
    // The SDK token for the phone comes from the directory; it is returned under "token" in the
    // envelope's data.
    const QString sdkToken = QString::fromStdString(SdkDirectory::of(cloud).tokenFor(phone));
    DemoCloud::replyJson(
        response, SdkDirectory::envelope(pel::SDK_CODE_OK, QJsonObject { { QStringLiteral("token"), sdkToken } }));
}

} // namespace

void registerSdkUserRoutes(DemoCloud& cloud)
{
    auto& server = cloud.server();
    server.Post("/sdk/v1/user/login", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        // A queued answer for this path replaces the login checks entirely.
        if (!cloud.answerQueued(request.path, response))
            login(cloud, request, response);
    });
    // Refresh issues no new token. On success it echoes the bearer token the request already
    // carried; on failure it sends the check's code with an empty object.
    server.Post("/sdk/v1/user/refresh", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        if (cloud.answerQueued(request.path, response))
            return;
        const SdkDirectory& directory = SdkDirectory::of(cloud);
        const int code = directory.checkToken(request);
        DemoCloud::replyJson(response,
            SdkDirectory::envelope(code,
                code ? QJsonObject()
                     : QJsonObject { { QStringLiteral("token"), QString::fromStdString(SdkDirectory::bearer(request)) } }));
    });
    server.Get("/sdk/v1/user/devices", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        if (cloud.answerQueued(request.path, response))
            return;
        const SdkDirectory& directory = SdkDirectory::of(cloud);
        // A token failure returns its code in the envelope with the default status and no device
        // list.
        if (const int code = directory.checkToken(request)) {
            DemoCloud::replyJson(response, SdkDirectory::envelope(code));
            return;
        }
        QJsonArray rows;
        // Rows keep the order devicesFor returns them in.
        for (const SdkDirectory::Device& device : directory.devicesFor(request))
            rows.append(listRow(device));
        DemoCloud::replyJson(
            response, SdkDirectory::envelope(pel::SDK_CODE_OK, QJsonObject { { QStringLiteral("devices"), rows } }));
    });
}

} // namespace democloud
