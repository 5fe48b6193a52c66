#pragma once

#include "provider/logbase/CSingleton.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <string>

// Link between the embedded web pages and the program: what a page asks for
// arrives as one of the signals; the builders make the scripts the program
// runs in a page (arguments quoted as JSON). Pages reach it through the
// endpoint object of their own view (createPageEndpoint). GUI thread only.
class VnJsBridge : public QObject, public Base::CSingleton<VnJsBridge> {
    Q_OBJECT
    friend class Base::CSingleton<VnJsBridge>;

public:
    // The object a page of this view calls, owned by the caller. It answers
    // only while the view shows a page of the platform (pageUrl tells which).
    static QObject* createPageEndpoint(void* view, std::function<QUrl()> pageUrl);

    // An https address on the platform's web-page host (same host and port).
    static bool isPlatformPageUrl(const QUrl& url);

    // Scripts that call the page's "window.QtBridge_Call_…" functions; 0 when
    // the script was built, -1 (and an empty script) when the input is refused.
    // The device is a JSON object or array; any other text is refused.
    int64_t QtBridge_ChangeDevice(std::string deviceJson, std::string& script);
    int64_t QtBridge_setDeviceList(std::string text, std::string& script);
    int64_t QtBridge_RefreshCustomerAnalysis(std::string& script);

signals:
    // The main document of a view is ready.
    void signalLoadFinish(void* view);
    // The page of that view asks to be closed.
    void signalCloseWidget(void* view);
    // Only https addresses on the platform's web-page host get here.
    void signalOpenURL(QString url);
    void signalShowFullScreen();
    void signalFocusMainWnd();
    void signalReLogin();
    void signalShowNetworkNotConnectTip();
    void signalRefreshToken4Web(QString reloadUrl);
    // Only https addresses on the platform's web-page host get here.
    void signalShowSubscribeInfo(QString url);
    void signalEventListPlay(
        QString startTimeStr, QString endTimeStr, QString strDeviceId, QString strDeviceName, int alarmType);
    // A page offers a file at the URL path for download under the name.
    void signalDownLoadFile(QString strPath, QString strFileName);
    // A page's map asks to play this device live.
    void signalPlayVideoFormMap(QString deviceId);
    // A page asks for the details of an alarm of this device.
    void signalAlarmDetailInfo(QString deviceId);
    void signalLoginResult(bool success);
    void signalBmsLoginResult(bool success);

private:
    VnJsBridge() = default;
};
