/*
 * Fills the horizontal and vertical flip flags from the horflip and verflip keys of a JSON object.
 */
#include "ZRImageConfig.h"

#include "ZRTools.h"

void ZRImageConfig::fromJson(const QJsonObject& json)
{
    horflip = ZRTools::GetJsonBool(json, QStringLiteral("horflip"));
    verflip = ZRTools::GetJsonBool(json, QStringLiteral("verflip"));
}
