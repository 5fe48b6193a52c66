#pragma once

#include <QObject>
#include <QString>

// Page side of the embedded web pages.
class VnJsBridge : public QObject {
    Q_OBJECT
public:
    explicit VnJsBridge(QObject* parent = nullptr);

signals:
    // A page asks for the details of an alarm of this device.
    void signalAlarmDetailInfo(QString deviceId);
    // A page asks to close its view.
    void signalCloseWidget(void* view);
    void signalOpenURL(QString url);
    void signalShowFullScreen();
    void signalFocusMainWnd();
    void signalShowNetworkNotConnectTip();
    // A page offers a file at the URL path for download under the name.
    void signalDownLoadFile(QString path, QString fileName);
    // A page's map asks to play this device live.
    void signalPlayVideoFormMap(QString deviceId);
};
