#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// What one view's pages see of the bridge (as the web channel object
// "QtBridge"): each call raises the bridge's signal of the same name. Calls
// from a page that is not the platform's are dropped. GUI thread only.
class VnJsBridgeEndpoint : public QObject {
    Q_OBJECT
public:
    VnJsBridgeEndpoint(void* view, std::function<QUrl()> pageUrl);

public slots:
    void closeWidget();
    void openURL(const QString& url);
    void showFullScreen();
    void focusMainWnd();
    void reLogin();
    void showNetworkNotConnectTip();
    void refreshToken4Web(const QString& reloadUrl);
    void showSubscribeInfo(const QString& url);
    void eventListPlay(const QString& startTime, const QString& endTime, const QString& deviceId,
        const QString& deviceName, int alarmType);
    void downLoadFile(const QString& path, const QString& fileName);
    void playVideoFormMap(const QString& deviceId);
    void alarmDetailInfo(const QString& deviceId);
    void loginResult(bool success);
    void bmsLoginResult(bool success);

private:
    bool fromPlatformPage(const char* call) const;
    bool platformAddress(const char* call, const QString& url) const;

    void* m_view;
    std::function<QUrl()> m_pageUrl;
};
