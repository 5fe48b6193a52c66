/*
 * Reads the channel's switch times, on flag and repeat days; the day list is emptied before each
 * read.
 */
#include "ZRSwitchSchedule.h"

#include "foundation/ZRTools.h"

#include <QJsonArray>

void ZRSwitchSchedule::fromJson(const QJsonObject& json)
{
    start_time = ZRTools::GetJsonString(json, QStringLiteral("start_time"));
    shutdown_time = ZRTools::GetJsonString(json, QStringLiteral("shutdown_time"));
    on = ZRTools::GetJsonBool(json, QStringLiteral("on"));
    repeat.clear();
    for (const QJsonValue& day : ZRTools::GetJsonArray(json, QStringLiteral("repeat")))
        repeat << (day.isDouble() ? QString::number(day.toDouble(), 'f', 0) : day.toString());
}
