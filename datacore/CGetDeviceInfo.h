#pragma once

#include "Context.h"
#include "UsageRecord.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

// The analytics sender: lives in the data core's worker thread and sends
// the queued usage records one at a time, in order.
class CGetDeviceInfo : public QObject {
    Q_OBJECT
public:
    using Sender = std::function<void(const QString& eventId, qint64 eventDuration, const QString& deviceId)>;

    // Without a sender the records go to the cloud's usage statistics.
    explicit CGetDeviceInfo(Context<UsageRecord>& queue, Sender sender = Sender());

    bool isRunning() const { return m_running.load(); }

public slots:
    // Returns only after StopNotify; the thread's events are pumped meanwhile.
    void NotifyContextInfo();
    void StopNotify();

private:
    void sendRecord(const UsageRecord& record);

    Context<UsageRecord>& m_queue;
    Sender m_sender;
    std::atomic<bool> m_running { false };
};
