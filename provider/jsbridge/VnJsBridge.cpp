/*
 * Builds the scripts the program runs in its pages and decides whether an address belongs to the
 * platform's web host. Page endpoints are created here, but their calls are handled in
 * VnJsBridgeEndpoint.
 */
#include "VnJsBridge.h"

#include "VnJsBridgeEndpoint.h"

#include "provider/logbase/LogBase.h"
#include "provider/sharedata/HostUrl.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr const char* kTag = "VnUiCommon";
constexpr int kHttpsPort = 443;

// A call of the page's function with one argument that is already JSON.
std::string pageCall(const char* function, const QByteArray& jsonArgument)
{
    // An empty argument gives a call with empty parentheses, as RefreshCustomerAnalysis uses.
    return "window.QtBridge_Call_" + std::string(function) + "(" + jsonArgument.toStdString() + ");";
}

// The text as a JSON string literal, which is also a JavaScript one.
QByteArray quoted(const QString& text)
{
    // Example: the text a"b becomes ["a\"b"], and cutting off the first and last byte leaves the
    // escaped literal "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QObject* VnJsBridge::createPageEndpoint(void* view, std::function<QUrl()> pageUrl)
{
    return new VnJsBridgeEndpoint(view, std::move(pageUrl));
}

bool VnJsBridge::isPlatformPageUrl(const QUrl& url)
{
    const QUrl platform(vn::GetHostUrl(vn::HOST_WEB));
    return url.isValid() && url.scheme() == QLatin1String("https") && url.userInfo().isEmpty() && !url.host().isEmpty()
        && url.host().compare(platform.host(), Qt::CaseInsensitive) == 0
        && url.port(kHttpsPort) == platform.port(kHttpsPort);
}

int64_t VnJsBridge::QtBridge_ChangeDevice(std::string deviceJson, std::string& script)
{
    QJsonParseError error {};
    const QJsonDocument device = QJsonDocument::fromJson(QByteArray::fromStdString(deviceJson), &error);
    // A parse error or a null document clears the script, so nothing stale is run, and the call
    // returns -1.
    if (error.error != QJsonParseError::NoError || device.isNull()) {
        VN_LOG_WARN(kTag, "the device is not JSON ({}); nothing is sent to the page", error.errorString());
        script.clear();
        return -1;
    }
    script = pageCall("ChangeDevice", device.toJson(QJsonDocument::Compact));
    return 0;
}

int64_t VnJsBridge::QtBridge_setDeviceList(std::string text, std::string& script)
{
    script = pageCall("setDeviceList", quoted(QString::fromStdString(text)));
    return 0;
}

int64_t VnJsBridge::QtBridge_RefreshCustomerAnalysis(std::string& script)
{
    script = pageCall("RefreshCustomerAnalysis", QByteArray());
    return 0;
}
