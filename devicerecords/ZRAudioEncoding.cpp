/*
 * Copies the six encoder fields from the same-named keys of its JSON object, overwriting every one
 * on each call.
 */
#include "ZRAudioEncoding.h"

#include "foundation/ZRTools.h"

void ZRAudioEncoding::fromJson(const QJsonObject& json)
{
    sample_per_frame = ZRTools::GetJsonInt(json, QStringLiteral("sample_per_frame"));
    sample_rate = ZRTools::GetJsonInt(json, QStringLiteral("sample_rate"));
    channel = ZRTools::GetJsonInt(json, QStringLiteral("channel"));
    bitrate = ZRTools::GetJsonInt(json, QStringLiteral("bitrate"));
    bits_per_sample = ZRTools::GetJsonInt(json, QStringLiteral("bits_per_sample"));
    encoder = ZRTools::GetJsonString(json, QStringLiteral("encoder"));
}
