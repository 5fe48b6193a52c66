/*
 * Fills a channel's video encoder settings from the same-named keys and turns the quality word
 * into the client's numeric level.
 */
#include "ZRVideoEncoding.h"

#include "foundation/ZRTools.h"

void ZRVideoEncoding::fromJson(const QJsonObject& json)
{
    encrypt = ZRTools::GetJsonBool(json, QStringLiteral("encrypt"));
    fps = ZRTools::GetJsonInt(json, QStringLiteral("fps"));
    width = ZRTools::GetJsonInt(json, QStringLiteral("width"));
    gop = ZRTools::GetJsonInt(json, QStringLiteral("gop"));
    bitrate = ZRTools::GetJsonInt(json, QStringLiteral("bitrate"));
    encoder = ZRTools::GetJsonString(json, QStringLiteral("encoder"));
    quality = ZRTools::GetJsonString(json, QStringLiteral("quality"));
    height = ZRTools::GetJsonInt(json, QStringLiteral("height"));
}

int ZRVideoEncoding::qualityLevel() const
{
    // Comparisons are exact and case-sensitive, so "HD" or an empty word gives -1.
    if (quality == QLatin1String("sd"))
        return 0;
    if (quality == QLatin1String("hd"))
        return 1;
    return quality == QLatin1String("fhd") || quality == QLatin1String("uhd") ? 2 : -1;
}
