#pragma once

#include "notices/FireAlarmInfos.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failures: texts print as UTF-8.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << ']';
}

namespace vntest {

// A push of the first record form: no "type".
inline QJsonObject fireAlarmA(const QString& mac, const QString& name,
    const QString& time = QStringLiteral("2024-03-01 10:20:30"), const QString& content = QStringLiteral("Smoke"))
{
    return QJsonObject { { QStringLiteral("mac"), mac }, { QStringLiteral("deviceName"), name },
        { QStringLiteral("alarmTime"), time }, { QStringLiteral("alarmContent"), content } };
}

// A push of the second record form: a non-empty "type".
inline QJsonObject fireAlarmB(const QString& macId, const QString& orgName, const QString& macName,
    const QJsonValue& eventTime = QStringLiteral("1700000000000"), const QString& alarmName = QStringLiteral("Smoke"))
{
    return QJsonObject { { QStringLiteral("type"), QStringLiteral("SMOKE") }, { QStringLiteral("macId"), macId },
        { QStringLiteral("orgName"), orgName }, { QStringLiteral("macName"), macName },
        { QStringLiteral("eventTime"), eventTime }, { QStringLiteral("alarmName"), alarmName } };
}

inline QString cellText(int row, int column)
{
    const QStandardItem* item = FireAlarmInfos::Instance().model()->item(row, column);
    return item ? item->text() : QString();
}

// The device keys of the list, newest first.
inline QStringList alarmKeys()
{
    QStringList keys;
    for (int row = 0; row < FireAlarmInfos::Instance().model()->rowCount(); ++row)
        keys << cellText(row, FireAlarmInfos::ColDeviceKey);
    return keys;
}

// Pushes form-A alarms so that the first key ends up as row 0; each is named "name-<key>".
inline void pushAlarms(const QStringList& keys)
{
    for (int i = keys.size() - 1; i >= 0; --i)
        FireAlarmInfos::Instance().setAlarmInfos(fireAlarmA(keys[i], QStringLiteral("name-") + keys[i]));
}

} // namespace vntest
