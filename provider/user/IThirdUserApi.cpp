/*
 * Keeps the SDK session in a singleton. Login posts the caller's JSON, plus the app id from
 * IBaseUserApi::Init, and keeps the returned token. RefreshToken swaps that token for a fresh one,
 * and GetDeviceList sends it to fetch the user's devices. Token and timeout share one mutex and
 * are copied out before each blocking REST call, so the lock is never held across the network.
 */
#include "IThirdUserApi.h"

#include "provider/logbase/LogBase.h"
#include "provider/sdkrest/SdkRest.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pel {

namespace {

constexpr char kTag[] = "IThirdUserApi";

std::mutex g_appMutex;
std::string g_appId;

std::string text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

// A key missing from the row yields an empty string or 0, as QJsonValue gives for undefined
// values.
_DeviceInfo deviceOf(const QJsonObject& row)
{
    _DeviceInfo device;
    device.statusWord = text(row, "status");
    device.deviceId = text(row, "deviceId");
    device.name = text(row, "name");
    device.cloudDid = text(row, "cloudDid");
    device.text5 = text(row, "model");
    device.displayId = text(row, "displayId");
    device.availability = text(row, "availability");
    device.text8 = text(row, "firmware");
    device.shareId = text(row, "shareId");
    device.shareStatus = text(row, "shareStatus");
    device.value1 = row.value(QStringLiteral("channels")).toInt();
    device.value2 = row.value(QStringLiteral("capabilities")).toInt();
    return device;
}

} // namespace

// Only checks that id and key are non-empty; the key and the configuration folder are not kept.
int IBaseUserApi::Init(const std::string& appId, const std::string& appKey, const std::string&)
{
    if (appId.empty() || appKey.empty())
        return SDK_CODE_PARAM_ERROR;
    std::lock_guard<std::mutex> lock(g_appMutex);
    g_appId = appId;
    return SDK_CODE_OK;
}

std::string IBaseUserApi::AppId()
{
    std::lock_guard<std::mutex> lock(g_appMutex);
    return g_appId;
}

IThirdUserApi* IThirdUserApi::Instance()
{
    static IThirdUserApi instance;
    return &instance;
}

std::string IThirdUserApi::Token() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_token;
}

void IThirdUserApi::setToken(const std::string& token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token = token;
}

int IThirdUserApi::timeout() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timeoutMs;
}

void IThirdUserApi::setTimeoutMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeoutMs = ms;
}

int IThirdUserApi::Login(const std::string& json)
{
    // Text that is not valid JSON, or not a JSON object, also gives an empty object and so a
    // parameter error.
    QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    if (body.isEmpty())
        return SDK_CODE_PARAM_ERROR;
    // Inserted after parsing, so it replaces any "appId" the caller put in the text.
    body.insert(QStringLiteral("appId"), QString::fromStdString(IBaseUserApi::AppId()));
    const int timeoutMs = timeout();
    const SdkRestReply reply = SdkRestCall("POST", QStringLiteral("v1/user/login"), body, std::string(), timeoutMs);
    const int code = SdkRestResult(reply);
    const std::string token = text(reply.data, "token");
    // A success without a token counts as SDK_CODE_TOKEN_NOT_EXIST, and on any failure the old
    // token stays.
    if (code != SDK_CODE_OK || token.empty())
        return code != SDK_CODE_OK ? code : SDK_CODE_TOKEN_NOT_EXIST;
    setToken(token);
    return SDK_CODE_OK;
}

void IThirdUserApi::Logout()
{
    setToken(std::string());
}

int IThirdUserApi::RefreshToken()
{
    const std::string token = Token();
    if (token.empty())
        return SDK_CODE_TOKEN_NOT_EXIST;
    const SdkRestReply reply = SdkRestCall("POST", QStringLiteral("v1/user/refresh"), QJsonObject(), token, timeout());
    const int code = SdkRestResult(reply);
    const std::string fresh = text(reply.data, "token");
    // On failure the current token is kept.
    if (code != SDK_CODE_OK || fresh.empty())
        return code != SDK_CODE_OK ? code : SDK_CODE_TOKEN_NOT_EXIST;
    setToken(fresh);
    return SDK_CODE_OK;
}

int IThirdUserApi::GetDeviceList(std::vector<_DeviceInfo>& devices)
{
    // Cleared first, so every error return leaves the list empty.
    devices.clear();
    const std::string token = Token();
    if (token.empty())
        return SDK_CODE_TOKEN_NOT_EXIST;
    const int timeoutMs = timeout();
    const SdkRestReply reply = SdkRestCall("GET", QStringLiteral("v1/user/devices"), QJsonObject(), token, timeoutMs);
    const int code = SdkRestResult(reply);
    if (code != SDK_CODE_OK)
        return code;
    const QJsonValue rows = reply.data.value(QStringLiteral("devices"));
    // A list that is not there is a failed answer, never an account without devices.
    if (!rows.isArray())
        return kSdkRequestFailed;
    for (const QJsonValue& row : rows.toArray()) {
        const _DeviceInfo device = deviceOf(row.toObject());
        // Rows without a device id are left out, so the list can be shorter than the cloud's
        // array.
        if (!device.deviceId.empty())
            devices.push_back(device);
        else
            VN_LOG_WARN(kTag, "a device row without an id is skipped");
    }
    return SDK_CODE_OK;
}

} // namespace pel
