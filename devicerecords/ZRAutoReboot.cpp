/*
 * Reads the schedule's three time texts, the cycle as a 64-bit integer and the on switch from the
 * same-named keys, overwriting all five.
 */
#include "ZRAutoReboot.h"

#include "foundation/ZRTools.h"

void ZRAutoReboot::fromJson(const QJsonObject& json)
{
    last_reboot = ZRTools::GetJsonString(json, QStringLiteral("last_reboot"));
    start = ZRTools::GetJsonString(json, QStringLiteral("start"));
    end = ZRTools::GetJsonString(json, QStringLiteral("end"));
    cycle = ZRTools::GetJsonInt64(json, QStringLiteral("cycle"));
    on = ZRTools::GetJsonBool(json, QStringLiteral("on"));
}
