// Device data-service addresses, live stream addresses and the signed
// stream address of second-platform devices.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/ZRTools.h"
#include "platform/ClockOffset.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/Md5.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr const char* kTag = "VnDataCore";

// The same secret as the store service's test-platform app secret.
} // namespace

// A non-empty baseUrl in the camera cache wins. Otherwise the address is fetched again on every
// call, and "/" is appended to whatever dcsUrl holds afterwards.
QString ZRNetManager::deviceBaseUrl(const QString& deviceId)
{
    CameraInfo info;
    if (FindCameraInfo(deviceId, &info) && !info.baseUrl.isEmpty())
        return info.baseUrl + QLatin1Char('/');
    fetchDcsUrl({ deviceId });
    return dcsUrl(deviceId) + QLatin1Char('/');
}

// urlOut and timeoutOut may be null. They are written only on success, and then even when "data"
// lacks those fields.
int ZRNetManager::fetchLiveAddress(const QString& macId, QString* urlOut, int* timeoutOut)
{
    const Params params { { QStringLiteral("macId"), macId },
        { QStringLiteral("userId"), Base::CSingleton<ZRHttpData>::Instance().phone() } };
    QJsonObject reply;
    const int result = httpRequest(
        kGet, QStringLiteral("dcs/device/getLiveAddress"), params, &reply, macId, deviceBaseUrl(macId), true);
    VN_LOG_INFO(kTag, "fetchLiveAddress resultCode={}", result);
    if (result != 0)
        return result;
    const QJsonObject data = ZRTools::GetJsonObject(reply, QStringLiteral("data"));
    const QString flv = ZRTools::GetJsonString(data, QStringLiteral("flv"));
    if (urlOut)
        *urlOut = flv;
    if (timeoutOut)
        *timeoutOut = ZRTools::GetJsonInt(data, QStringLiteral("timeout"));
    // The address carries no secret; the signed form is never logged.
    VN_LOG_INFO(kTag, "fetchLiveAddress flv={}", flv);
    return 0;
}

void ZRNetManager::fetchLiveAddressDefault(const QString& macId)
{
    QString url;
    int timeout = 0;
    // The address and time-out are dropped; only the request's side effects and log lines remain.
    fetchLiveAddress(macId, &url, &timeout);
}

void ZRNetManager::prefetchLiveAddresses(const QStringList& ids)
{
    for (const QString& id : ids) {
        // The event loop gets a turn before every id, empty ones included, so the synchronous
        // requests do not block it for the whole list.
        waitProcessingEvents(1, 1);
        if (!id.isEmpty())
            fetchLiveAddressDefault(id);
    }
}

int ZRNetManager::keepLiveAddress(const QString& macId)
{
    VN_LOG_DEBUG(kTag, "keep-alive of {} begins: dcs/device/keepLiveAddress", macId);
    QJsonObject reply;
    // Returns httpRequest's result alone; the reply's body is not read.
    return httpRequest(kFormPost, QStringLiteral("dcs/device/keepLiveAddress"),
        Params { { QStringLiteral("macId"), macId } }, &reply, macId, deviceBaseUrl(macId), true);
}

// Signs a stream address for this device. Each parameter becomes a piece made of its key followed
// by its value, plus one piece made of "/<mac>/playback" and the test secret. The pieces are
// sorted, joined with no separator and hashed with MD5 into "sign". All pairs are then appended
// escaped by curlEscape. The nonce lies in 1000..9999.
QString ZRNetManager::buildSignedPlaybackUrl(const QString& streamUrl, const QString& macId) const
{
    Params params { { QStringLiteral("AppName"), QStringLiteral("RO_Davadade") },
        { QStringLiteral("AuthorizationToken"), Base::CSingleton<ZRHttpData>::Instance().token() },
        { QStringLiteral("DeviceId"), Base::CSingleton<ZRHttpData>::Instance().getDeviceId() },
        { QStringLiteral("mac_id"), macId },
        { QStringLiteral("nonce"), 1000u + QRandomGenerator::global()->bounded(9000u) },
        { QStringLiteral("time"), platform::currentMSecsSinceEpoch() } };
    QStringList pieces;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        pieces << it.key() + it.value().toString();
    pieces << QLatin1Char('/') + macId + QStringLiteral("/playback") + ZRTools::GetTestAppSecret();
    // The pieces are sorted, not the keys alone; the path piece begins with "/" and so comes
    // before every piece that begins with a letter.
    std::sort(pieces.begin(), pieces.end());
    params.insert(QStringLiteral("sign"),
        QString::fromStdString(Base::MD5(pieces.join(QString()).toUtf8().toStdString()).toString()));
    // An address that already has a query gets the signed pairs after "&".
    QString joiner = QStringLiteral("?");
    // Examples: "x" gets "?", "x?a=1" gets "&", and "x?" or "x?a=1&" get no joiner at all.
    if (streamUrl.contains(QLatin1Char('?')))
        joiner = streamUrl.endsWith(QLatin1Char('?')) || streamUrl.endsWith(QLatin1Char('&')) ? QString()
                                                                                              : QStringLiteral("&");
    return streamUrl + joiner + curlEscape(params);
}
