// Login operations of the device platform and the token refresh that the
// embedded pages ask for.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/Md5.h"
#include "provider/sharedata/VnLocalConfig.h"

namespace {

constexpr const char* kTag = "VnDataCore";

QString setting(const char* key, const char* defaultValue)
{
    return Base::CSingleton<VnLocalConfig>::Instance().GetString(
        QString::fromLatin1(key), QString::fromLatin1(defaultValue));
}

// The base of the password login on the test platform.
QString testLoginBase()
{
    return setting("testLoginHostUrl", "https://127.0.0.1:18443/api/");
}

// A login must never pass on a failure as 0: without a usable envelope
// (no reply, an unreadable one, or a lost-login code the core answered
// itself) the result is kRequestFailed, or that code. A login reply with
// code 0 but no token is unreadable too.
int loginResult(int result, const QJsonObject& reply, QString* data, QString* msg, bool isLogin)
{
    if (result != 0 && reply.isEmpty())
        return result;
    if (!reply.contains(QStringLiteral("code")))
        return ZRNetManager::kRequestFailed;
    const int code = ZRTools::GetJsonInt(reply, QStringLiteral("code"));
    const QJsonObject payload = ZRTools::GetJsonObject(reply, QStringLiteral("data"));
    if (isLogin && code == 0 && ZRTools::GetJsonString(payload, QStringLiteral("token")).isEmpty()) {
        VN_LOG_ERROR(kTag, "login reply with code 0 carries no token");
        return ZRNetManager::kRequestFailed;
    }
    if (msg)
        *msg = reply.value(QStringLiteral("msg")).toString();
    if (isLogin && data)
        *data = ZRTools::JsonToString(payload, QJsonDocument::Indented);
    return code;
}

} // namespace

int ZRNetManager::getVerifyCode(const QString& phone, QString* msg)
{
    const Params params { { QStringLiteral("phone"), phone },
        { QStringLiteral("verifyCodeType"), QStringLiteral("WEB_LOGIN") } };
    QJsonObject reply;
    const int result = httpRequest(
        kFormPost, QStringLiteral("user/login/getVerifyCode"), params, &reply, QString(), platformBase(), true);
    return loginResult(result, reply, nullptr, msg, false);
}

int ZRNetManager::loginBySms(const QString& phone, const QString& code, QString* data, QString* msg)
{
    const Params params { { QStringLiteral("phone"), phone },
        { QStringLiteral("deviceId"), Base::CSingleton<ZRHttpData>::Instance().getDeviceId() },
        { QStringLiteral("deviceType"), QStringLiteral("PC") }, { QStringLiteral("code"), code },
        { QStringLiteral("appkey"), setting("smsLoginAppKey", "Q7zRm2Ux9Pkd") } };
    QJsonObject reply;
    const int result = httpRequest(
        kFormPost, QStringLiteral("user/login/userAuthBySms"), params, &reply, QString(), platformBase(), true);
    return loginResult(result, reply, data, msg, true);
}

int ZRNetManager::loginByPassword(const QString& account, const QString& password, QString* data, QString* msg)
{
    const Params params { { QStringLiteral("viNumber"), account },
        { QStringLiteral("password"), QString::fromStdString(Base::MD5(password.toUtf8().toStdString()).toString()) } };
    const QString base
        = Base::CSingleton<VnLocalConfig>::Instance().IsOnlinePlatForm() ? platformBase() : testLoginBase();
    QJsonObject reply;
    const int result
        = httpRequest(kFormPost, QStringLiteral("user/login/viLoginByPwdV2"), params, &reply, QString(), base, true);
    return loginResult(result, reply, data, msg, true);
}

int ZRNetManager::refreshUserToken(const QString& oldToken, const QString& phone, QString* msg)
{
    VN_LOG_INFO(kTag, "refreshUserToken oldToken={}", Base::MaskSecret(oldToken));
    return sendTokenRefresh(phone, oldToken, msg);
}
