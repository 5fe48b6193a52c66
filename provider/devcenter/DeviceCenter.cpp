/*
 * Turns device-centre requests into REST calls. The two reads are posted to the centre's own
 * service thread and answered through the virtual callbacks; the name and quality updates run on
 * the caller's thread and return the call's code. Local helpers put the device id into the request
 * path and read the reply's JSON fields into a DeviceConfig. Once StopDeviceCenter has reset the
 * thread, the asynchronous requests fail at once.
 */
#include "DeviceCenter.h"

#include "provider/logbase/SdkCodes.h"
#include "provider/sdkrest/SdkRest.h"
#include "provider/sdkrest/SdkServiceThread.h"

#include <QUrlQuery>

namespace pel {

namespace {

// The id is percent-encoded before it is added, so characters such as '&' or '=' in it stay inside
// the one deviceId value.
QString withDevice(const char* path, const std::string& deviceId)
{
    QUrlQuery query;
    query.addQueryItem(
        QStringLiteral("deviceId"), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(deviceId))));
    return QString::fromLatin1(path) + '?' + query.toString(QUrl::FullyEncoded);
}

// A missing key or a value that is not a string gives an empty string.
std::string text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

// A missing key or a value that is not a boolean gives false.
bool flag(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toBool();
}

std::shared_ptr<DeviceConfig> configOf(const QJsonObject& data)
{
    auto config = std::make_shared<DeviceConfig>();
    config->detailText = text(data, "detailText");
    // An absent statusCode still reads as 0, which otherwise means offline; statusValid tells the
    // two apart, as cloudPresent does for cloudValue.
    config->statusValid = data.value(QStringLiteral("statusCode")).isDouble();
    config->statusCode = data.value(QStringLiteral("statusCode")).toInt();
    config->configFlag2 = flag(data, "configFlag2");
    config->supportsPtz = flag(data, "ptz");
    config->configFlag1 = flag(data, "configFlag1");
    config->supportsTalk = flag(data, "talk");
    config->cloudPresent = data.value(QStringLiteral("cloudValue")).isDouble();
    config->cloudValue = data.value(QStringLiteral("cloudValue")).toInt();
    config->supportsFaceDetection = flag(data, "face");
    config->cameraType = text(data, "cameraType");
    config->configText1 = text(data, "configText1");
    config->configText2 = text(data, "configText2");
    return config;
}

} // namespace

DeviceCenter::DeviceCenter()
    : m_thread(std::make_unique<SdkServiceThread>("DeviceCenter"))
{
}

DeviceCenter::~DeviceCenter()
{
    StopDeviceCenter();
}

void DeviceCenter::StopDeviceCenter()
{
    // After this, GetDeviceConfig and GetDeviceType return kSdkRequestFailed without queuing
    // anything.
    m_thread.reset();
}

int DeviceCenter::Init(const std::string& appId, const std::string& appKey, const std::string&)
{
    // confDir is not used; only the two credentials are checked for emptiness.
    return appId.empty() || appKey.empty() ? SDK_CODE_PARAM_ERROR : 0;
}

int DeviceCenter::GetDeviceConfig(const _DCAuthInfo& auth, void* userData, bool)
{
    if (!m_thread)
        return kSdkRequestFailed;
    // auth is copied into the job because the caller's object may be gone when the job runs;
    // userData is handed back untouched.
    m_thread->post([this, auth, userData] {
        const SdkRestReply reply
            = SdkRestCall("GET", withDevice("v1/devcenter/config", auth.deviceId), QJsonObject(), auth.token);
        const int code = SdkRestResult(reply);
        // The reply is parsed only on code 0; any failure passes nullptr.
        OnGetDeviceConfig(code, code == 0 ? configOf(reply.data) : nullptr, userData);
    });
    return 0;
}

int DeviceCenter::GetDeviceType(const _DCAuthInfo& auth)
{
    if (!m_thread)
        return kSdkRequestFailed;
    m_thread->post([this, auth] {
        const SdkRestReply reply
            = SdkRestCall("GET", withDevice("v1/devcenter/type", auth.deviceId), QJsonObject(), auth.token);
        // A missing or non-numeric "type" gives -1.
        OnGetDeviceType(SdkRestResult(reply), reply.data.value(QStringLiteral("type")).toInt(-1));
    });
    return 0;
}

int DeviceCenter::UpdateDeviceName(const _DCAuthInfo& auth, const std::string& utf8Name)
{
    if (auth.deviceId.empty() || utf8Name.empty())
        return SDK_CODE_PARAM_ERROR;
    const QJsonObject body { { QStringLiteral("deviceId"), QString::fromStdString(auth.deviceId) },
        { QStringLiteral("shareId"), QString::fromStdString(auth.shareId) },
        { QStringLiteral("name"), QString::fromStdString(utf8Name) } };
    return SdkRestResult(SdkRestCall("POST", QStringLiteral("v1/devcenter/name"), body, auth.token));
}

int DeviceCenter::UpdateVideoQuality(const _DCAuthInfo& auth, int quality)
{
    // Only 0, 1 and 2 are accepted; anything else is refused before any call.
    if (auth.deviceId.empty() || quality < 0 || quality > 2)
        return SDK_CODE_PARAM_ERROR;
    const QJsonObject body { { QStringLiteral("deviceId"), QString::fromStdString(auth.deviceId) },
        { QStringLiteral("quality"), quality } };
    return SdkRestResult(SdkRestCall("POST", QStringLiteral("v1/devcenter/quality"), body, auth.token));
}

// Does nothing by default; a derived class overrides it to receive the answer.
void DeviceCenter::OnGetDeviceConfig(int, std::shared_ptr<DeviceConfig>, void*)
{
}

void DeviceCenter::OnGetDeviceType(int, int)
{
}

} // namespace pel
