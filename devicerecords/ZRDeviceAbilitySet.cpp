/*
 * Turns a capability JSON object into flat flags: detection flags from its "alarms" object, face
 * from its "AI" object, and everything else from the top level. The quality words become a list
 * that videoQualities maps to numbers.
 */
#include "ZRDeviceAbilitySet.h"

#include "foundation/ZRTools.h"

namespace {

// Quality words assumed when the device reports none.
QStringList defaultQualities()
{
    return { QStringLiteral("ld"), QStringLiteral("sd"), QStringLiteral("hd") };
}

} // namespace

void ZRDeviceAbilitySet::fromJson(const QJsonObject& root)
{
    const QJsonObject alarms = ZRTools::GetJsonObject(root, QStringLiteral("alarms"));
    const QJsonObject ai = ZRTools::GetJsonObject(root, QStringLiteral("AI"));
    body = ZRTools::GetJsonBool(alarms, QStringLiteral("body"));
    cross = ZRTools::GetJsonBool(alarms, QStringLiteral("cross"));
    cry = ZRTools::GetJsonBool(alarms, QStringLiteral("cry"));
    face = ZRTools::GetJsonBool(ai, QStringLiteral("face"));
    io = ZRTools::GetJsonBool(alarms, QStringLiteral("io"));
    motion = ZRTools::GetJsonBool(alarms, QStringLiteral("motion"));
    voice = ZRTools::GetJsonBool(alarms, QStringLiteral("voice"));
    audio_out = ZRTools::GetJsonBool(root, QStringLiteral("audio_out"));
    auto_reboot = ZRTools::GetJsonBool(root, QStringLiteral("auto_reboot"));
    battery = ZRTools::GetJsonBool(root, QStringLiteral("battery"));
    cloud_record = ZRTools::GetJsonBool(root, QStringLiteral("cloud_record"));
    firmware_download_https = ZRTools::GetJsonBool(root, QStringLiteral("firmware_download_https"));
    ivrs = ZRTools::GetJsonBool(root, QStringLiteral("ivrs"));
    led = ZRTools::GetJsonBool(root, QStringLiteral("led"));
    lod_upload_https = ZRTools::GetJsonBool(root, QStringLiteral("lod_upload_https"));
    media_protocol = ZRTools::GetJsonString(root, QStringLiteral("media_protocol"));
    pic_upload_https = ZRTools::GetJsonBool(root, QStringLiteral("pic_upload_https"));
    ptz = ZRTools::GetJsonBool(root, QStringLiteral("ptz"));
    switch_ = ZRTools::GetJsonBool(root, QStringLiteral("switch"));
    trace = ZRTools::GetJsonBool(root, QStringLiteral("trace"));
    video_encrypt = ZRTools::GetJsonBool(root, QStringLiteral("video_encrypt"));
    // Splits on commas and drops empty parts, so "sd,,hd" gives sd and hd; an absent or empty text
    // falls back to the default words.
    video_quality
        = ZRTools::GetJsonString(root, QStringLiteral("video_quality")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (video_quality.isEmpty())
        video_quality = defaultQualities();
    voice_out = ZRTools::GetJsonBool(root, QStringLiteral("voice_out"));
    talk_protocol = ZRTools::GetJsonString(root, QStringLiteral("talk_protocol"));
}

QList<int> ZRDeviceAbilitySet::videoQualities() const
{
    // The index in this list is the level. "ld" and "uhd" are not in it, so the default words
    // yield only 0 and 1.
    static const QStringList levels { QStringLiteral("sd"), QStringLiteral("hd"), QStringLiteral("fhd") };
    QList<int> result;
    // The fallback covers an object that was never read, since fromJson always leaves
    // video_quality non-empty. Levels keep the reported order and duplicates: "hd,fhd" gives 1
    // then 2, and "sd,sd" gives 0, 0.
    for (const QString& word : video_quality.isEmpty() ? defaultQualities() : video_quality) {
        const int level = levels.indexOf(word);
        if (level >= 0)
            result << level;
    }
    return result;
}
