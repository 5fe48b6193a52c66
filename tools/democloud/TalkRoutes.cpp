// Talk to SDK devices: a call to a device of the caller's account whose
// configuration allows talk, its sign of life and its end; the sound itself
// goes to TalkCalls over SRTP.
#include "DemoCloud.h"
#include "JsonPostRoute.h"
#include "RouteGroups.h"
#include "SdkDirectory.h"

namespace democloud {

namespace {

// The code for a talk to the device the body names, from the request's account.
int talkableDevice(const DemoCloud& cloud, const httplib::Request& request, const QJsonObject& body, QString* device)
{
    // A nonzero code from the token check ends the lookup; only devices listed for the request's
    // account are searched, so a device of another account gives SDK_CODE_NO_DEVICE.
    const SdkDirectory& directory = SdkDirectory::of(cloud);
    if (const int code = directory.checkToken(request))
        return code;
    const std::string wanted = body.value(QStringLiteral("deviceId")).toString().toStdString();
    for (const SdkDirectory::Device& candidate : directory.devicesFor(request)) {
        if (candidate.deviceId != wanted)
            continue;
        // Offline or switched off is reported before the talk setting is looked at.
        if (!candidate.online || candidate.switchedOff)
            return pel::SDK_CODE_DEVICE_OFFLINE;
        // The device's config must have talk set to true; a missing key counts as false.
        if (!candidate.config.value(QStringLiteral("talk")).toBool())
            return pel::SDK_CODE_REFUSED;
        *device = QString::fromStdString(wanted);
        return pel::SDK_CODE_OK;
    }
    return pel::SDK_CODE_NO_DEVICE;
}

} // namespace

void registerTalkRoutes(DemoCloud& cloud)
{
    postJsonRoute(cloud, "/sdk/v1/talk/start",
        [&cloud](const httplib::Request& request, const QJsonObject& body, QJsonObject* data) {
            QString device;
            if (const int code = talkableDevice(cloud, request, body, &device))
                return code;
            // An empty object from open means the call could not be set up, and the start is
            // refused.
            QJsonObject call = cloud.talks().open(device);
            if (call.isEmpty())
                return int(pel::SDK_CODE_REFUSED);
            // The call's callId goes to the client as talkId, the name the alive and stop routes
            // read back.
            call.insert(QStringLiteral("talkId"), call.take(QStringLiteral("callId")));
            *data = call;
            return int(pel::SDK_CODE_OK);
        });
    postJsonRoute(
        cloud, "/sdk/v1/talk/alive", [&cloud](const httplib::Request& request, const QJsonObject& body, QJsonObject*) {
            // Only the token is checked here; an id that talks() does not accept is refused.
            if (const int code = SdkDirectory::of(cloud).checkToken(request))
                return code;
            return cloud.talks().alive(body.value(QStringLiteral("talkId")).toString()) ? int(pel::SDK_CODE_OK)
                                                                                        : int(pel::SDK_CODE_REFUSED);
        });
    postJsonRoute(
        cloud, "/sdk/v1/talk/stop", [&cloud](const httplib::Request& request, const QJsonObject& body, QJsonObject*) {
            if (const int code = SdkDirectory::of(cloud).checkToken(request))
                return code;
            return cloud.talks().end(body.value(QStringLiteral("talkId")).toString(), "hung up")
                ? int(pel::SDK_CODE_OK)
                : int(pel::SDK_CODE_REFUSED);
        });
}

} // namespace democloud
