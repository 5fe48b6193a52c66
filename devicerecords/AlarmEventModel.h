#pragma once

#include <cstdint>

#include <QObject>
#include <QString>

// One alarm of the second platform's alarm list, owned by that list.
class AlarmEventModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString devSn; // the device serial given with the request
    QString alarmId;
    std::uint64_t alarmTime = 0;
    QString alarmType;
    QString deviceSn;
    QString remark;
    bool cloudFlag = false;
    QString imageUrl;
    QString type;
    std::uint64_t vStartTime = 0;
    std::uint64_t vEndTime = 0;
};
