// The SDK device centre: configuration and type of a device, renaming and
// stream quality. Every call carries the SDK token.
#include "DemoCloud.h"
#include "RouteGroups.h"
#include "SdkDirectory.h"

#include <QJsonDocument>

namespace democloud {

namespace {

// Status codes of a configuration: 1 online, 0 offline, 4 switched off by the owner.
QJsonObject configOf(const SdkDirectory::Device& device)
{
    // The config is a copy, so the status and name written below change only this reply and not
    // the directory's device.
    QJsonObject config = device.config;
    // switchedOff wins over online: a switched-off device reports 4 even when online is true.
    config.insert(QStringLiteral("statusCode"), device.switchedOff ? 4 : device.online ? 1 : 0);
    // find() copies the current entry, so a name set through /devcenter/name shows up here.
    config.insert(QStringLiteral("detailText"), QString::fromStdString(device.name));
    return config;
}

using Handler = void (*)(DemoCloud&, const SdkDirectory::Device&, const QJsonObject&, httplib::Response&);

// Token, device and body checks shared by the routes; the handler sees a known device.
void withDevice(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response, Handler handler)
{
    cloud.record(request);
    // A canned reply queued for the path answers before any token or device check.
    if (cloud.answerQueued(request.path, response))
        return;
    SdkDirectory& directory = SdkDirectory::of(cloud);
    // Any nonzero code from checkToken is a refusal and goes back unchanged inside the envelope.
    if (const int code = directory.checkToken(request)) {
        DemoCloud::replyJson(response, SdkDirectory::envelope(code));
        return;
    }
    // The body is parsed even for GET. An empty or malformed body gives an empty object, so a POST
    // without deviceId looks up an empty id and gets SDK_CODE_NO_DEVICE.
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    // GET routes read deviceId from the query string, and POST routes read it from the JSON body.
    const std::string id = request.method == "GET" ? request.get_param_value("deviceId")
                                                   : body.value(QStringLiteral("deviceId")).toString().toStdString();
    SdkDirectory::Device device;
    // device receives a copy taken under the directory's lock, so the handler works on a snapshot.
    if (!directory.find(id, &device)) {
        DemoCloud::replyJson(response, SdkDirectory::envelope(pel::SDK_CODE_NO_DEVICE));
        return;
    }
    // The handlers are captureless lambdas, which convert to the Handler pointer. They reach
    // shared state only through the DemoCloud passed in.
    handler(cloud, device, body, response);
}

} // namespace

void registerSdkDeviceCenterRoutes(DemoCloud& cloud)
{
    auto& server = cloud.server();
    server.Get("/sdk/v1/devcenter/config", [&cloud](const httplib::Request& request, httplib::Response& response) {
        withDevice(cloud, request, response,
            [](DemoCloud&, const SdkDirectory::Device& device, const QJsonObject&, httplib::Response& out) {
                DemoCloud::replyJson(out, SdkDirectory::envelope(pel::SDK_CODE_OK, configOf(device)));
            });
    });
    server.Get("/sdk/v1/devcenter/type", [&cloud](const httplib::Request& request, httplib::Response& response) {
        withDevice(cloud, request, response,
            [](DemoCloud&, const SdkDirectory::Device& device, const QJsonObject&, httplib::Response& out) {
                // A missing or non-boolean "ptz" reads as false, so such a device reports type 1.
                const bool dome = device.config.value(QStringLiteral("ptz")).toBool();
                DemoCloud::replyJson(out,
                    SdkDirectory::envelope(pel::SDK_CODE_OK, QJsonObject { { QStringLiteral("type"), dome ? 2 : 1 } }));
            });
    });
    server.Post("/sdk/v1/devcenter/name", [&cloud](const httplib::Request& request, httplib::Response& response) {
        withDevice(cloud, request, response,
            [](DemoCloud& owner, const SdkDirectory::Device& device, const QJsonObject& body, httplib::Response& out) {
                const std::string name = body.value(QStringLiteral("name")).toString().toStdString();
                // rename() returns the code as it stands: SDK_CODE_PARAM_ERROR for an empty name,
                // SDK_CODE_REFUSED for a shared device.
                DemoCloud::replyJson(
                    out, SdkDirectory::envelope(SdkDirectory::of(owner).rename(device.deviceId, name)));
            });
    });
    server.Post("/sdk/v1/devcenter/quality", [&cloud](const httplib::Request& request, httplib::Response& response) {
        withDevice(cloud, request, response,
            [](DemoCloud&, const SdkDirectory::Device&, const QJsonObject& body, httplib::Response& out) {
                // A missing or non-integer quality defaults to -1 and is refused. Only 0, 1 or 2
                // succeed, and nothing is stored.
                const int quality = body.value(QStringLiteral("quality")).toInt(-1);
                DemoCloud::replyJson(out,
                    SdkDirectory::envelope(
                        quality >= 0 && quality <= 2 ? pel::SDK_CODE_OK : pel::SDK_CODE_PARAM_ERROR));
            });
    });
}

} // namespace democloud
