#pragma once

#include <QJsonObject>
#include <QObject>

// One detection of a channel: switched on or off, and how sensitive.
class ZRAlarmConfig : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    qint32 sensitivity = 0;
    bool on = false;
};
