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
};
