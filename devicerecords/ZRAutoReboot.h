/*
 * Plain record that ZRDeviceConfig creates as its child and fills from the "auto_reboot" object.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// The device's scheduled restart.
class ZRAutoReboot : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    QString last_reboot;
    QString start;
    QString end;
    qint64 cycle = 0;
    bool on = false;
};
