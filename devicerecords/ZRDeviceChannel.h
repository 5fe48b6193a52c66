#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class ZRAlarms;
class ZRAudioEncoding;
class ZRImageConfig;
class ZRSwitchSchedule;
class ZRVideoEncoding;

// One channel of a device configuration; nested records are its children.
class ZRDeviceChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    QString name; // the key under "channels"
    qint32 audio_out_volume = 0;
    ZRImageConfig* image = nullptr;
    bool trace = false;
    ZRVideoEncoding* videoEncoding = nullptr;
    ZRAudioEncoding* audioEncoding = nullptr;
    ZRAlarms* alarms = nullptr;
    ZRSwitchSchedule* switchSchedule = nullptr;
    bool on = false;
};
