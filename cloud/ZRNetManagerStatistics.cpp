// Upload of usage events to the platform's statistics service.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "foundation/DESCipher.h"
#include "foundation/ZRTools.h"
#include "platform/ClockOffset.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QSysInfo>

namespace {

QString setting(const char* key, const char* defaultValue)
{
    return Base::CSingleton<VnLocalConfig>::Instance().GetString(
        QString::fromLatin1(key), QString::fromLatin1(defaultValue));
}

QString statisticsAppKey()
{
    return setting("statisticsAppKey", "vornvmsdemostatskey");
}

QString statisticsSignKey()
{
    return setting("statisticsSignKey", "0123456789abcdef0123456789abcdef");
}

QString statisticsDesKey()
{
    return setting("statisticsDesKey", "0a1b2c3d");
}

} // namespace

// Two rounds of MD5: first over appKey:signKey, then over that hex joined to the decimal
// timestamp, as in first:12345. The same timestamp must go into the Timestamp header for the two
// to match.
QString ZRNetManager::eventSign(const QString& appKey, const QString& signKey, qint64 timestampMs)
{
    const QString first = ZRTools::Md5Hex(QStringLiteral("%1:%2").arg(appKey, signKey));
    return ZRTools::Md5Hex(QStringLiteral("%1:%2").arg(first).arg(timestampMs, 0, 10));
}

ZRNetManager::Params ZRNetManager::buildStatisticHeaders() const
{
    // Read once, so EventSign and Timestamp carry the same value.
    const qint64 timestamp = platform::currentMSecsSinceEpoch();
    const QString appKey = statisticsAppKey();
    // The service wants these three again among its own; same values as the base headers.
    const Params base = buildBaseHeaders(QString());
    Params headers;
    // Only these three base headers are copied; everything else buildBaseHeaders produces stays
    // out of the statistics request.
    for (const QString& key : { QStringLiteral("DeviceId"), QStringLiteral("Version"), QStringLiteral("DeviceType") })
        headers.insert(key, base.value(key));
    headers.insert(QStringLiteral("EventSign"), eventSign(appKey, statisticsSignKey(), timestamp));
    headers.insert(QStringLiteral("AppKey"), appKey);
    headers.insert(QStringLiteral("Timestamp"), QString::number(timestamp));
    headers.insert(QStringLiteral("OsVersion"), QSysInfo::prettyProductName());
    return headers;
}

void ZRNetManager::addStatisticEvent(const QString& eventId, qint64 eventDuration, const QString& deviceId)
{
    QString userId;
    // userId is the current login's phone encrypted with DESCipher under the configured key, not
    // the phone as such.
    DESCipher::Encrypt(Base::CSingleton<ZRHttpData>::Instance().phone(), statisticsDesKey(), &userId);
    Params params { { QStringLiteral("eventId"), eventId }, { QStringLiteral("eventDuration"), eventDuration },
        { QStringLiteral("userId"), userId } };
    // Per-device events keep their device.
    if (!deviceId.isEmpty()) {
        // extra holds a compact JSON string such as {"deviceId":"cam1"}, and is left out when
        // deviceId is empty.
        params.insert(QStringLiteral("extra"),
            ZRTools::JsonToString(QJsonObject { { QStringLiteral("deviceId"), deviceId } }, QJsonDocument::Compact));
    }
    VN_LOG_DEBUG("VnDataCore", "eventId={} eventDuration={} deviceId={}", eventId, eventDuration, deviceId);
    QJsonObject reply;
    // The request result and the reply are dropped, so the caller never learns whether the event
    // arrived.
    httpRequest(kJsonPost, QStringLiteral("event/statistic/addEvent"), params, &reply, QString(), platformBase(), true);
}
