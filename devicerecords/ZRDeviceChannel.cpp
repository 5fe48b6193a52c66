/*
 * Reads one channel: plain values straight from their keys, and each nested object into a fresh
 * child record that replaces, and deletes, the one read before.
 */
#include "ZRDeviceChannel.h"

#include "ZRAlarms.h"
#include "ZRAudioEncoding.h"
#include "ZRConfigChild.h"
#include "ZRImageConfig.h"
#include "ZRSwitchSchedule.h"
#include "ZRVideoEncoding.h"
#include "foundation/ZRTools.h"

void ZRDeviceChannel::fromJson(const QJsonObject& json)
{
    audio_out_volume = ZRTools::GetJsonInt(json, QStringLiteral("audio_out_volume"));
    // name is not touched here; ZRDeviceConfig sets it from the channel's key after this call.
    image = readConfigChild(this, image, ZRTools::GetJsonObject(json, QStringLiteral("image")));
    trace = ZRTools::GetJsonBool(json, QStringLiteral("trace"));
    videoEncoding
        = readConfigChild(this, videoEncoding, ZRTools::GetJsonObject(json, QStringLiteral("video_encoding")));
    audioEncoding
        = readConfigChild(this, audioEncoding, ZRTools::GetJsonObject(json, QStringLiteral("audio_encoding")));
    alarms = readConfigChild(this, alarms, ZRTools::GetJsonObject(json, QStringLiteral("alarms")));
    switchSchedule
        = readConfigChild(this, switchSchedule, ZRTools::GetJsonObject(json, QStringLiteral("switch_schedule")));
    on = ZRTools::GetJsonBool(json, QStringLiteral("on"));
}
