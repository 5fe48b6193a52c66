/*
 * Rebuilds a device configuration from JSON: one child channel per entry of "channels", the reboot
 * schedule as a replaced child, and three plain values.
 */
#include "ZRDeviceConfig.h"

#include "ZRAutoReboot.h"
#include "ZRConfigChild.h"
#include "ZRDeviceChannel.h"
#include "foundation/ZRTools.h"

void ZRDeviceConfig::fromJson(const QJsonObject& json)
{
    // Old channels are deleted and the list emptied first, so a second read leaves no stale or
    // leaked channel.
    qDeleteAll(channels);
    channels.clear();
    const QJsonObject all = ZRTools::GetJsonObject(json, QStringLiteral("channels"));
    for (auto it = all.begin(); it != all.end(); ++it) {
        // A value that is not an object reads as an empty one, which gives a channel of defaults.
        ZRDeviceChannel* channel = readConfigChild<ZRDeviceChannel>(this, nullptr, it.value().toObject());
        channel->name = it.key();
        channels << channel;
    }
    autoReboot = readConfigChild(this, autoReboot, ZRTools::GetJsonObject(json, QStringLiteral("auto_reboot")));
    tz = ZRTools::GetJsonInt(json, QStringLiteral("tz"));
    log_level = ZRTools::GetJsonInt(json, QStringLiteral("log_level"));
    led = ZRTools::GetJsonBool(json, QStringLiteral("led"));
}
