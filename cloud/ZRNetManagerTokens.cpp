// The recovery operations of the request core: login token, device token
// and data-service address.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"

#include <QJsonArray>

namespace {

constexpr const char* kTag = "VnDataCore";

} // namespace

// Refreshes the session in force using its own phone and token. refreshUserToken reaches the same
// sendTokenRefresh with a token its caller names.
int ZRNetManager::refreshToken(QString* msg)
{
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    return sendTokenRefresh(login.phone(), login.token(), msg);
}

// Gives 0 only when the platform returned code 0 with a non-empty token and ZRHttpData::renewToken
// accepted the change from oldToken. msg is written only for a non-zero platform code.
int ZRNetManager::sendTokenRefresh(const QString& phone, const QString& oldToken, QString* msg)
{
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const Params params { { QStringLiteral("phone"), phone }, { QStringLiteral("oldToken"), oldToken } };
    QJsonObject reply;
    const int result = httpRequest(
        kFormPost, QStringLiteral("user/login/refreshToken"), params, &reply, QString(), platformBase(), true);
    if (result != 0)
        return result;
    const int code = ZRTools::GetJsonInt(reply, QStringLiteral("code"));
    if (code != 0) {
        if (msg)
            *msg = reply.value(QStringLiteral("msg")).toString();
        return code;
    }
    const QString token
        = ZRTools::GetJsonString(ZRTools::GetJsonObject(reply, QStringLiteral("data")), QStringLiteral("token"));
    // A reply that names no token renewed nothing: whoever asked must not go on as if it had.
    if (token.isEmpty()) {
        VN_LOG_WARN(kTag, "token refresh answered without a token");
        return kRequestFailed;
    }
    // renewToken is handed the old token as well as the new one. A refusal from it is reported as
    // kRequestFailed even though the platform did issue a token.
    if (!login.renewToken(oldToken, token)) {
        VN_LOG_INFO(kTag, "token refreshed for a session that has ended; the session in force keeps its own");
        return kRequestFailed;
    }
    VN_LOG_INFO(kTag, "token refreshed");
    return 0;
}

// An empty deviceId returns kNotSent without a request. On a non-zero code the out-parameter
// receives the platform's msg text, not a token, so callers must check the return before using it.
int ZRNetManager::refreshJwtoken(const QString& deviceId, QString* jwtoken)
{
    if (deviceId.isEmpty())
        return kNotSent;
    QJsonObject reply;
    const int result = httpRequest(kGet, QStringLiteral("camera/auth/refreshJwtoken"),
        Params { { QStringLiteral("macId"), deviceId } }, &reply, QString(), platformBase(), true);
    if (result != 0)
        return result;
    const int code = reply.value(QStringLiteral("code")).toInt(0);
    if (code != 0) {
        if (jwtoken)
            *jwtoken = reply.value(QStringLiteral("msg")).toString();
        return code;
    }
    // The token is read from the top level of the reply, not from data as the login token is. It
    // is then stored for the device through UpdateCameraJwToken.
    const QString token = reply.value(QStringLiteral("jwtoken")).toString();
    if (jwtoken)
        *jwtoken = token;
    UpdateCameraJwToken(deviceId, token);
    return 0;
}

// An empty list returns kNotSent without a request. Otherwise all ids go in one request, joined as
// in a,b,c.
int ZRNetManager::fetchDcsUrl(const QStringList& deviceIds)
{
    if (deviceIds.isEmpty())
        return kNotSent;
    QJsonObject reply;
    const int result = httpRequest(kJsonPost, QStringLiteral("fusion/appManage/getCameraCurrentRegions"),
        Params { { QStringLiteral("macIds"), deviceIds.join(QLatin1Char(',')) } }, &reply, QString(), platformBase(),
        true);
    if (result != 0)
        return result;
    const int code = ZRTools::GetJsonInt(reply, QStringLiteral("code"));
    if (code != 0)
        return code;
    // Each device keeps its own address; an element for a device nobody
    // asked for is ignored.
    for (const QJsonValue& element : ZRTools::GetJsonArray(reply, QStringLiteral("data"))) {
        const QJsonObject region = element.toObject();
        const QString macId = region.value(QStringLiteral("macId")).toString();
        const QString address = region.value(QStringLiteral("dcsUrl")).toString();
        // Only ids that were in the request and have a non-empty dcsUrl reach setDcsUrl. Devices
        // the reply leaves out are not touched here.
        if (!deviceIds.contains(macId) || address.isEmpty()) {
            VN_LOG_WARN(kTag, "region of {} ignored", macId);
            continue;
        }
        VN_LOG_INFO(kTag, "region of {}", macId);
        setDcsUrl(macId, address);
    }
    return 0;
}
