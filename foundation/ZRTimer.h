#pragma once

#include "ZRThread.h"

#include <QObject>
#include <QVariant>

#include <atomic>

// Timer that counts on its own thread instead of the event loop; receivers of
// signal_timeout get it queued on the thread that owns the timer.
class ZRTimer : public QObject {
    Q_OBJECT
public:
    explicit ZRTimer(QObject* parent = nullptr, ZRThread::SleepFn sleep = {});
    // Stops and deletes the counting thread.
    ~ZRTimer() override;

    void startTimer(int interval, bool singleShot);
    void stop();
    bool isActive() const { return m_active; }

    void setData(const QVariant& data) { m_data = data; }
    QVariant data() const { return m_data; }

    // The counting thread; null until the first start.
    ZRThread* thread() const { return m_thread; }

signals:
    void signal_timeout();

private:
    ZRThread::SleepFn m_sleep;
    QVariant m_data;
    ZRThread* m_thread = nullptr;
    std::atomic<bool> m_active { false };
};
