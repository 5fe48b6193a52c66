#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

// When a channel switches itself on and off.
class ZRSwitchSchedule : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    QString start_time;
    QString shutdown_time;
    bool on = false;
    QStringList repeat;
};
