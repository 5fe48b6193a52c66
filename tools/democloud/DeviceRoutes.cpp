// Device list and renaming on the platform; device facts and commands on
// the data service; inspection orders; the snapshot pictures themselves.
#include "DemoCloud.h"
#include "DemoDeviceRecords.h"
#include "DeviceRouteChecks.h"
#include "RouteGroups.h"
#include "SdkDirectory.h"
#include "cloud/CloudResultCodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace democloud {

namespace {

// The only packageType the order list accepts and returns.
constexpr int kInspectionPackage = 3;
// The limit counts bytes of the parameter, not characters.
constexpr size_t kMaxNameBytes = 96;

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

void cameraList(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    // search, page and number must be present, but their values are unused: every matching device
    // comes back in one list.
    for (const char* key : { "search", "page", "number" }) {
        if (!call.params.count(key)) {
            replyBadParameter(response, key);
            return;
        }
    }
    // user_id must equal the phone of the login.
    if (!requireSelf(call, platformParam(call, "user_id"), response))
        return;
    QJsonArray data;
    for (const DemoAccounts::Device& device : cloud.accounts().devicesOf(call.phone)) {
        // Only devices with factoryType 3 are listed.
        if (device.factoryType != 3)
            continue;
        // The name comes from the records, so renames show; both status values are fixed at 1.
        data.append(QJsonObject { { QStringLiteral("mac_id"), qText(device.macId) },
            { QStringLiteral("mac_name"), qText(deviceRecords(cloud).name(device.macId)) },
            { QStringLiteral("mac_status"), 1 }, { QStringLiteral("share_uid"), QString() },
            { QStringLiteral("cloud_status"), 1 }, { QStringLiteral("jwtoken"), qText(device.jwtoken) },
            { QStringLiteral("baseUrl"), qText(cloud.accounts().dcsUrl(device.macId)) } });
    }
    replyData(response, data);
}

void rename(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "mac_id");
    const std::string name = platformParam(call, "mac_name");
    // Ownership is checked before the name's length.
    if (!requireOwner(cloud, call, macId, response))
        return;
    if (name.empty() || name.size() > kMaxNameBytes) {
        replyBadParameter(response, "mac_name");
        return;
    }
    deviceRecords(cloud).rename(macId, name);
    // This reply carries a message member, not the msg that platformEnvelope writes.
    DemoCloud::replyJson(
        response, QJsonObject { { QStringLiteral("code"), cloudcode::kOk }, { QStringLiteral("message"), "success" } });
}

void fullInfo(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macId");
    if (!requireDeviceToken(cloud, call, macId, response))
        return;
    // Starts from the hardware object and adds the current name, a fixed online flag and the
    // configuration's channels, so a setConfig change shows up here.
    const QJsonObject channels = deviceRecords(cloud).config(macId).value(QStringLiteral("channels")).toObject();
    QJsonObject data = deviceRecords(cloud).hardware(macId);
    data.insert(QStringLiteral("mac_id"), qText(macId));
    data.insert(QStringLiteral("mac_name"), qText(deviceRecords(cloud).name(macId)));
    data.insert(QStringLiteral("online"), true);
    data.insert(QStringLiteral("channels"), channels);
    replyData(response, data);
}

void macCap(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macId");
    if (requireDeviceToken(cloud, call, macId, response))
        replyData(response, deviceRecords(cloud).capabilities(macId));
}

void configInfo(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macId");
    if (requireDeviceToken(cloud, call, macId, response))
        replyData(response, deviceRecords(cloud).config(macId));
}

void setConfig(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macId");
    if (!requireDeviceToken(cloud, call, macId, response))
        return;
    // body holds JSON text inside one parameter; a non-object, or a change applyConfig rejects, is
    // answered as a bad body.
    const QJsonDocument change = QJsonDocument::fromJson(QByteArray::fromStdString(platformParam(call, "body")));
    if (!change.isObject() || !deviceRecords(cloud).applyConfig(macId, change.object())) {
        replyBadParameter(response, "body");
        return;
    }
    DemoCloud::replyJson(response, platformEnvelope(cloudcode::kOk, "success"));
}

void snapshot(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macId");
    if (requireDeviceToken(cloud, call, macId, response))
        replyData(response,
            QJsonObject { { QStringLiteral("accessUrl"), qText(cloud.root() + "snapshots/" + macId + ".png") } });
}

void ptzControl(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macId");
    if (!requireDeviceToken(cloud, call, macId, response))
        return;
    // All three parameters must take one of the listed values before the ptz capability is looked
    // at.
    const QStringList actions { QStringLiteral("start"), QStringLiteral("stop") };
    const QStringList directions { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
    const QStringList ctrlTypes { QStringLiteral("0"), QStringLiteral("1") };
    if (!actions.contains(qText(platformParam(call, "action")))
        || !directions.contains(qText(platformParam(call, "direction")))
        || !ctrlTypes.contains(qText(platformParam(call, "ctrlType")))) {
        replyBadParameter(response, "action, direction or ctrlType");
        return;
    }
    // A device without ptz true in its capabilities gets kBadParameter.
    if (!deviceRecords(cloud).capabilities(macId).value(QStringLiteral("ptz")).toBool()) {
        DemoCloud::replyJson(response, platformEnvelope(cloudcode::kBadParameter, "device has no pan and tilt"));
        return;
    }
    DemoCloud::replyJson(response, platformEnvelope(cloudcode::kOk, "success"));
}

void statusMulti(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const QString list = qText(platformParam(call, "macIds"));
    // macIds must come bracketed, such as [a,b]; the brackets are stripped and the rest is split
    // on commas.
    if (!list.startsWith(QLatin1Char('[')) || !list.endsWith(QLatin1Char(']'))) {
        replyBadParameter(response, "macIds");
        return;
    }
    QJsonObject statuses;
    for (const QString& id : list.mid(1, list.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // One device the caller does not own fails the whole request; every owned one reports 1.
        if (!requireOwner(cloud, call, id.toStdString(), response))
            return;
        statuses.insert(id, 1);
    }
    replyData(response, statuses);
}

void orderList(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macId");
    if (!requireSelf(call, platformParam(call, "userId"), response))
        return;
    // Only the inspection package type is accepted.
    if (platformParam(call, "packageType") != std::to_string(kInspectionPackage)) {
        replyBadParameter(response, "packageType");
        return;
    }
    QJsonArray orders;
    // Second-platform devices by their id, SDK devices by their display id.
    if ((cloud.accounts().ownsDevice(call.phone, macId) && deviceRecords(cloud).hasOrder(macId))
        || SdkDirectory::of(cloud).hasPackageOrder(call.phone, macId))
        orders.append(QJsonObject {
            { QStringLiteral("macId"), qText(macId) }, { QStringLiteral("packageType"), kInspectionPackage } });
    // No matching device gives an empty deviceOrderList, not an error.
    replyData(response, QJsonObject { { QStringLiteral("deviceOrderList"), orders } });
}

} // namespace

void registerDeviceRoutes(DemoCloud& cloud)
{
    // Added to the shared /api/ table, so each route goes through the signature and login checks
    // in handle.
    addPlatformRoute("camera/tessaline/v3/cam/list_new", { "GET", true, cameraList });
    addPlatformRoute("camera/tessaline/v3/camerashot/reset", { "POST", true, rename });
    addPlatformRoute("dcs/device/fullInfo", { "GET", true, fullInfo });
    addPlatformRoute("dcs/device/macCap", { "GET", true, macCap });
    addPlatformRoute("dcs/device/getConfigInfo", { "GET", true, configInfo });
    addPlatformRoute("dcs/device/setConfig", { "POST", true, setConfig });
    addPlatformRoute("dcs/device/cam/snapshot", { "GET", true, snapshot });
    addPlatformRoute("dcs/device/ptzControl", { "GET", true, ptzControl });
    addPlatformRoute("dcs/device/getDeviceStatusMulti", { "GET", true, statusMulti });
    addPlatformRoute("ai/package/order/deviceList", { "POST", true, orderList });

    // The pictures themselves are plain files, as a storage service hands them out.
    cloud.server().Get(
        R"(/snapshots/([A-Za-z0-9_.-]+)\.png)", [&cloud](const httplib::Request& request, httplib::Response& response) {
            // No signature or login is checked here, and every device is served the same fixture
            // picture.
            const QByteArray& picture = deviceRecords(cloud).snapshot();
            // An empty fixture picture, or a name with no dcsUrl in the accounts, gives 404 with
            // no body.
            if (picture.isEmpty() || cloud.accounts().dcsUrl(request.matches[1]).empty()) {
                response.status = 404;
                return;
            }
            response.set_content(picture.toStdString(), "image/png");
        });
}

} // namespace democloud
