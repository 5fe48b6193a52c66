// Device list, device facts and device commands of the second platform.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "ZRNetBaseMgr.h"
#include "devicerecords/ZRDeviceAbilitySet.h"
#include "devicerecords/ZRDeviceConfig.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"

#include <QJsonArray>

namespace {

constexpr const char* kTag = "VnDataCore";
// The order list is asked only about this package type, so fetchDeviceOrderList answers for that
// one kind of package.
constexpr int kInspectionPackage = 3;

// Platform result first; then "code" again, which may come as text.
int envelopeResult(int result, const QJsonObject& reply)
{
    // Example: a result of kRequestFailed (-2) is returned without looking at reply. A result of 0
    // yields the reply's own "code".
    return result != 0 ? result : ZRTools::GetJsonInt(reply, QStringLiteral("code"));
}

} // namespace

// The search, page and number fields are sent empty. reply receives the whole envelope even when
// the call fails, so callers must check the return value before reading it.
int ZRNetManager::fetchCameraList(const QString& userId, QJsonObject& reply)
{
    const Params params { { QStringLiteral("search"), QString() }, { QStringLiteral("page"), QString() },
        { QStringLiteral("number"), QString() }, { QStringLiteral("user_id"), userId } };
    QJsonObject envelope;
    const int result = httpRequest(
        kGet, QStringLiteral("camera/tessaline/v3/cam/list_new"), params, &envelope, QString(), platformBase(), true);
    reply = envelope;
    VN_LOG_DEBUG(kTag, "msg={}", envelope.value(QStringLiteral("msg")).toString());
    return envelopeResult(result, envelope);
}

// A form POST; the platform's explanation of the result comes in "message", not "msg", and is only
// logged.
int ZRNetManager::renameCamera(const QString& macId, const QString& name)
{
    const Params params { { QStringLiteral("mac_id"), macId }, { QStringLiteral("mac_name"), name } };
    QJsonObject reply;
    const int result = httpRequest(kFormPost, QStringLiteral("camera/tessaline/v3/camerashot/reset"), params, &reply,
        QString(), platformBase(), true);
    VN_LOG_DEBUG(kTag, "message={}", reply.value(QStringLiteral("message")).toString());
    return envelopeResult(result, reply);
}

// deviceBaseUrl(macId) is evaluated before httpRequest runs. When the camera cache holds no
// baseUrl, it first sends a fetchDcsUrl request of its own.
std::optional<QJsonObject> ZRNetManager::fetchDeviceFullInfo(const QString& macId)
{
    QJsonObject reply;
    const int result = httpRequest(kGet, QStringLiteral("dcs/device/fullInfo"),
        Params { { QStringLiteral("macId"), macId } }, &reply, macId, deviceBaseUrl(macId), true);
    // On failure reply stays empty here, so data is undefined and the isObject test fails as well.
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (envelopeResult(result, reply) != 0 || !data.isObject()) {
        VN_LOG_ERROR(kTag, "dcs/device/fullInfo told nothing (result {})", envelopeResult(result, reply));
        return std::nullopt;
    }
    return data.toObject();
}

// Returns the envelope result, or kRequestFailed when "data" is not an object; abilities is only
// touched on success.
int ZRNetManager::fetchMacCap(const QString& macId, ZRDeviceAbilitySet& abilities)
{
    QJsonObject reply;
    const int result
        = envelopeResult(httpRequest(kGet, QStringLiteral("dcs/device/macCap"),
                             Params { { QStringLiteral("macId"), macId } }, &reply, macId, deviceBaseUrl(macId), true),
            reply);
    if (result != 0)
        return result;
    // Read as all false, a list would take every camera's PTZ and talk away.
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!data.isObject())
        return kRequestFailed;
    abilities.fromJson(data.toObject());
    return 0;
}

// An empty macId is refused before deviceBaseUrl runs, so no address fetch is made for it.
int ZRNetManager::getConfigInfo(const QString& macId, ZRDeviceConfig& config)
{
    if (macId.isEmpty())
        return kNotSent;
    QJsonObject reply;
    const int result
        = envelopeResult(httpRequest(kGet, QStringLiteral("dcs/device/getConfigInfo"),
                             Params { { QStringLiteral("macId"), macId } }, &reply, macId, deviceBaseUrl(macId), true),
            reply);
    if (result != 0)
        return result;
    // config is given "data" as GetJsonObject reads it, even when the envelope holds no object
    // there.
    config.fromJson(ZRTools::GetJsonObject(reply, QStringLiteral("data")));
    return 0;
}

// body is a JSON text sent as one form field next to macId; setVideoQuality builds it.
int ZRNetManager::setConfig(const QString& macId, const QString& body)
{
    if (macId.isEmpty())
        return kNotSent;
    QJsonObject reply;
    const int result = httpRequest(kFormPost, QStringLiteral("dcs/device/setConfig"),
        Params { { QStringLiteral("macId"), macId }, { QStringLiteral("body"), body } }, &reply, macId,
        deviceBaseUrl(macId), true);
    return envelopeResult(result, reply);
}

// Only channel "0" is changed. Example: quality 1 sends
// {"channels":{"0":{"video_encoding":{"quality":"hd"}}}} in compact form, while quality 3 returns
// -1 without sending anything.
int ZRNetManager::setVideoQuality(const QString& macId, int quality)
{
    static const QStringList words { QStringLiteral("sd"), QStringLiteral("hd"), QStringLiteral("fhd") };
    if (quality < 0 || quality >= words.size())
        return kNotSent;
    const QJsonObject encoding { { QStringLiteral("quality"), words.at(quality) } };
    const QJsonObject channel { { QStringLiteral("video_encoding"), encoding } };
    const QJsonObject body { { QStringLiteral("channels"), QJsonObject { { QStringLiteral("0"), channel } } } };
    return setConfig(macId, ZRTools::JsonToString(body, QJsonDocument::Compact));
}

// Two requests are made: the snapshot address, then the image bytes at that address. Any failure
// yields an empty array with no code. accessUrl is untouched when the first request fails, and
// keeps the address when only the download fails.
QByteArray ZRNetManager::fetchSnapshot(const QString& macId, QString& accessUrl)
{
    QJsonObject reply;
    const int result = httpRequest(kGet, QStringLiteral("dcs/device/cam/snapshot"),
        Params { { QStringLiteral("macId"), macId } }, &reply, macId, deviceBaseUrl(macId), true);
    if (envelopeResult(result, reply) != 0)
        return {};
    accessUrl
        = ZRTools::GetJsonString(ZRTools::GetJsonObject(reply, QStringLiteral("data")), QStringLiteral("accessUrl"));
    if (accessUrl.isEmpty())
        return {};
    return Base::CSingleton<ZRNetBaseMgr>::Instance().getFileDataRequest(accessUrl);
}

int ZRNetManager::ptzControl(
    const QString& macId, const QString& action, const QString& direction, const QString& ctrlType)
{
    const Params params { { QStringLiteral("macId"), macId }, { QStringLiteral("action"), action },
        { QStringLiteral("direction"), direction }, { QStringLiteral("ctrlType"), ctrlType } };
    QJsonObject reply;
    const int result
        = httpRequest(kGet, QStringLiteral("dcs/device/ptzControl"), params, &reply, macId, deviceBaseUrl(macId), true);
    return envelopeResult(result, reply);
}

// Example: direction 2 with a short click gives direction "4", ctrlType "0" and action "start". A
// short click always starts. A held button sends "start" while pressed and "stop" on release. Any
// direction outside 0..3 sends "-1".
ZRNetManager::PtzCommand ZRNetManager::ptzCommand(int direction, bool pressed, bool shortClick)
{
    static const QStringList platformDirections { QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4"),
        QStringLiteral("2") };
    PtzCommand command;
    command.direction = direction >= 0 && direction < platformDirections.size() ? platformDirections.at(direction)
                                                                                : QStringLiteral("-1");
    command.ctrlType = shortClick ? QStringLiteral("0") : QStringLiteral("1");
    command.action = shortClick || pressed ? QStringLiteral("start") : QStringLiteral("stop");
    return command;
}

// Returns true when the order list has at least one entry. An empty list gives false, not none.
std::optional<bool> ZRNetManager::fetchDeviceOrderList(const QString& macId, const QString& userId)
{
    const Params params { { QStringLiteral("macId"), macId }, { QStringLiteral("userId"), userId },
        { QStringLiteral("packageType"), kInspectionPackage } };
    QJsonObject reply;
    const int result = httpRequest(
        kJsonPost, QStringLiteral("ai/package/order/deviceList"), params, &reply, QString(), platformBase(), true);
    const QJsonValue orders
        = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("deviceOrderList"));
    if (envelopeResult(result, reply) != 0 || !orders.isArray()) {
        VN_LOG_ERROR(kTag, "ai/package/order/deviceList told nothing (result {})", envelopeResult(result, reply));
        return std::nullopt;
    }
    return !orders.toArray().isEmpty();
}

// The ids are joined without quotes, so {"a","b"} becomes "[a,b]". The first id is also sent as
// macId and used as the request's device id. The request goes to platformBase(), not a device
// address.
int ZRNetManager::fetchDeviceStatusMulti(const QStringList& macIds, QJsonObject& statuses)
{
    if (macIds.isEmpty())
        return kNotSent;
    const Params params { { QStringLiteral("macIds"),
                              QLatin1Char('[') + macIds.join(QLatin1Char(',')) + QLatin1Char(']') },
        { QStringLiteral("macId"), macIds.first() } };
    QJsonObject reply;
    const int result = envelopeResult(httpRequest(kGet, QStringLiteral("dcs/device/getDeviceStatusMulti"), params,
                                          &reply, macIds.first(), platformBase(), true),
        reply);
    if (result != 0)
        return result;
    statuses = ZRTools::GetJsonObject(reply, QStringLiteral("data"));
    return 0;
}
