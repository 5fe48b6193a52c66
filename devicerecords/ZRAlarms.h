#pragma once

#include <QJsonObject>
#include <QObject>

class ZRAlarmConfig;

// The detections of one channel; the records are children of this one.
class ZRAlarms : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    ZRAlarmConfig* voice = nullptr;
    ZRAlarmConfig* motion = nullptr;
    ZRAlarmConfig* cry = nullptr;
    ZRAlarmConfig* body = nullptr;
};
