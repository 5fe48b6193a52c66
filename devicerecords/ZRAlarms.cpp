/*
 * Reads the voice, motion, cry and body detections from the same-named sub-objects. Each read
 * deletes the record held before and makes a fresh child of this object, so none of the four
 * pointers is null after fromJson.
 */
#include "ZRAlarms.h"

#include "ZRAlarmConfig.h"
#include "ZRConfigChild.h"
#include "foundation/ZRTools.h"

void ZRAlarms::fromJson(const QJsonObject& json)
{
    voice = readConfigChild(this, voice, ZRTools::GetJsonObject(json, QStringLiteral("voice")));
    motion = readConfigChild(this, motion, ZRTools::GetJsonObject(json, QStringLiteral("motion")));
    cry = readConfigChild(this, cry, ZRTools::GetJsonObject(json, QStringLiteral("cry")));
    body = readConfigChild(this, body, ZRTools::GetJsonObject(json, QStringLiteral("body")));
}
