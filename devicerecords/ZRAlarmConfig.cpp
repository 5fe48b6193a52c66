/*
 * Fills the detection's sensitivity and on switch from the "sensitivity" and "on" keys of its JSON
 * object.
 */
#include "ZRAlarmConfig.h"

#include "foundation/ZRTools.h"

void ZRAlarmConfig::fromJson(const QJsonObject& json)
{
    sensitivity = ZRTools::GetJsonInt(json, QStringLiteral("sensitivity"));
    on = ZRTools::GetJsonBool(json, QStringLiteral("on"));
}
