/*
 * Each slot a page can call first checks, at call time, that the view currently shows a platform
 * page, and only then emits the matching signal on the VnJsBridge singleton. Refused calls are
 * logged and dropped. Slots that carry an address also require that address to be an https address
 * on the platform.
 */
#include "VnJsBridgeEndpoint.h"

#include "VnJsBridge.h"

#include "provider/logbase/LogBase.h"

namespace {

constexpr const char* kTag = "VnUiCommon";

VnJsBridge& bridge()
{
    return Base::CSingleton<VnJsBridge>::Instance();
}

// Addresses in log lines keep no query: pages carry tokens there.
QString withoutQuery(const QUrl& url)
{
    // User info and the fragment are removed too, so credentials in an address never reach the
    // log.
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

VnJsBridgeEndpoint::VnJsBridgeEndpoint(void* view, std::function<QUrl()> pageUrl)
    : m_view(view)
    , m_pageUrl(std::move(pageUrl))
{
}

bool VnJsBridgeEndpoint::fromPlatformPage(const char* call) const
{
    // The page address is asked for anew on every call, so a view that has navigated away loses
    // access at once.
    const QUrl page = m_pageUrl();
    if (VnJsBridge::isPlatformPageUrl(page))
        return true;
    VN_LOG_WARN(kTag, "{} refused: the page {} is not the platform's", call, withoutQuery(page));
    return false;
}

bool VnJsBridgeEndpoint::platformAddress(const char* call, const QString& url) const
{
    // The calling page is checked before the address it passes.
    if (!fromPlatformPage(call))
        return false;
    // Strict parsing makes a malformed address invalid, and the platform check then refuses it.
    const QUrl address(url, QUrl::StrictMode);
    if (VnJsBridge::isPlatformPageUrl(address))
        return true;
    VN_LOG_WARN(kTag, "{} refused: {} is no https address of the platform", call, withoutQuery(address));
    return false;
}

void VnJsBridgeEndpoint::closeWidget()
{
    // Only this signal carries the view, so the receiver knows which page asked to be closed.
    if (fromPlatformPage("closeWidget"))
        emit bridge().signalCloseWidget(m_view);
}

void VnJsBridgeEndpoint::openURL(const QString& url)
{
    // Opening and subscription addresses go through both checks; the other slots pass their
    // arguments on unchecked.
    if (platformAddress("openURL", url))
        emit bridge().signalOpenURL(url);
}

void VnJsBridgeEndpoint::showFullScreen()
{
    if (fromPlatformPage("showFullScreen"))
        emit bridge().signalShowFullScreen();
}

void VnJsBridgeEndpoint::focusMainWnd()
{
    if (fromPlatformPage("focusMainWnd"))
        emit bridge().signalFocusMainWnd();
}

void VnJsBridgeEndpoint::reLogin()
{
    if (fromPlatformPage("reLogin"))
        emit bridge().signalReLogin();
}

void VnJsBridgeEndpoint::showNetworkNotConnectTip()
{
    if (fromPlatformPage("showNetworkNotConnectTip"))
        emit bridge().signalShowNetworkNotConnectTip();
}

void VnJsBridgeEndpoint::refreshToken4Web(const QString& reloadUrl)
{
    if (fromPlatformPage("refreshToken4Web"))
        emit bridge().signalRefreshToken4Web(reloadUrl);
}

void VnJsBridgeEndpoint::showSubscribeInfo(const QString& url)
{
    if (platformAddress("showSubscribeInfo", url))
        emit bridge().signalShowSubscribeInfo(url);
}

void VnJsBridgeEndpoint::eventListPlay(
    const QString& startTime, const QString& endTime, const QString& deviceId, const QString& deviceName, int alarmType)
{
    // The times, ids and alarm type are forwarded as given; only the page is checked.
    if (fromPlatformPage("eventListPlay"))
        emit bridge().signalEventListPlay(startTime, endTime, deviceId, deviceName, alarmType);
}

void VnJsBridgeEndpoint::downLoadFile(const QString& path, const QString& fileName)
{
    // The path and file name are passed on as the page sent them.
    if (fromPlatformPage("downLoadFile"))
        emit bridge().signalDownLoadFile(path, fileName);
}

void VnJsBridgeEndpoint::playVideoFormMap(const QString& deviceId)
{
    if (fromPlatformPage("playVideoFormMap"))
        emit bridge().signalPlayVideoFormMap(deviceId);
}

void VnJsBridgeEndpoint::alarmDetailInfo(const QString& deviceId)
{
    if (fromPlatformPage("alarmDetailInfo"))
        emit bridge().signalAlarmDetailInfo(deviceId);
}

void VnJsBridgeEndpoint::loginResult(bool success)
{
    if (fromPlatformPage("loginResult"))
        emit bridge().signalLoginResult(success);
}

void VnJsBridgeEndpoint::bmsLoginResult(bool success)
{
    if (fromPlatformPage("bmsLoginResult"))
        emit bridge().signalBmsLoginResult(success);
}
