/*
 * Drains the usage-record queue on the worker thread. NotifyContextInfo pops one record at a time,
 * and sendRecord logs it with userId masked. Only records whose type contains recordEvent go on to
 * the sender, which defaults to ZRNetManager::addStatisticEvent. Between pops the thread's events
 * are pumped, with different waitProcessingEvents arguments after a record and when the queue was
 * empty.
 */
#include "CGetDeviceInfo.h"

#include "cloud/ZRNetManager.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"

#include <QJsonDocument>
#include <QJsonObject>

CGetDeviceInfo::CGetDeviceInfo(Context<UsageRecord>& queue, Sender sender)
    : m_queue(queue)
    , m_sender(std::move(sender))
{
    if (!m_sender) {
        m_sender = [](const QString& eventId, qint64 eventDuration, const QString& deviceId) {
            Base::CSingleton<ZRNetManager>::Instance().addStatisticEvent(eventId, eventDuration, deviceId);
        };
    }
}

void CGetDeviceInfo::NotifyContextInfo()
{
    // Set on entry, so a StopNotify that runs before this call is overwritten and the loop still
    // starts. The flag is checked only between iterations.
    m_running.store(true);
    while (m_running.load()) {
        UsageRecord record;
        if (m_queue.PopContext(record)) {
            sendRecord(record);
            waitProcessingEvents(5, 1);
        } else {
            waitProcessingEvents(100, 10);
        }
    }
}

void CGetDeviceInfo::StopNotify()
{
    m_running.store(false);
}

void CGetDeviceInfo::sendRecord(const UsageRecord& record)
{
    // The mask goes on a copy used for the log; the sender still gets the record's own values.
    QJsonObject logged = QJsonObject::fromVariantMap(record);
    if (logged.contains(QStringLiteral("userId")))
        logged.insert(QStringLiteral("userId"), Base::MaskSecret(logged.value(QStringLiteral("userId")).toString()));
    VN_LOG_INFO("VnDataCore", "{}", QJsonDocument(logged).toJson(QJsonDocument::Compact));
    if (!record.value(QStringLiteral("type")).toString().contains(QLatin1String("recordEvent")))
        return;
    // Missing fields arrive as an empty string or as a duration of 0.
    m_sender(record.value(QStringLiteral("eventId")).toString(),
        record.value(QStringLiteral("eventDuration")).toLongLong(),
        record.value(QStringLiteral("deviceId")).toString());
}
