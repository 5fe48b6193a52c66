#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>

class ZRAutoReboot;
class ZRDeviceChannel;

// A second-platform device's configuration; channels and the reboot
// schedule are children of this record.
class ZRDeviceConfig : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    QList<ZRDeviceChannel*> channels; // in key order of "channels"
    ZRAutoReboot* autoReboot = nullptr;
    qint32 tz = 0;
    qint32 log_level = 0;
    bool led = false;
};
