/*
 * Sets the horizontal and vertical flip switches from the "horflip" and "verflip" keys.
 */
#include "ZRImageConfig.h"

#include "foundation/ZRTools.h"

void ZRImageConfig::fromJson(const QJsonObject& json)
{
    horflip = ZRTools::GetJsonBool(json, QStringLiteral("horflip"));
    verflip = ZRTools::GetJsonBool(json, QStringLiteral("verflip"));
}
