#pragma once

#include <QMutex>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <functional>

// Counts an interval on a thread of its own in 10 ms sleeps, then signals;
// repeats unless single-shot.
class ZRThread : public QThread {
    Q_OBJECT
public:
    // Sleeps one step of the given milliseconds; replaceable so tests need not wait.
    using SleepFn = std::function<void(int ms)>;
    static constexpr int kStepMs = 10;

    explicit ZRThread(SleepFn sleep = {});
    ~ZRThread() override;

    // A loop that is still running keeps going and uses the new values from its next cycle.
    void startThread(int interval, bool singleShot, const QVariant& data);
    // The loop ends within one step.
    void stopThread();

signals:
    void signal_timeout();

protected:
    void run() override;

private:
    // Ends the loop unless a start asked it to go on; under the lock so no start is lost.
    bool shouldLeaveLoop(bool fired, quint64 generation);

    SleepFn m_sleep;
    QMutex m_mutex;
    int m_interval = 0;
    bool m_singleShot = false;
    QVariant m_data;
    bool m_looping = false;
    quint64 m_generation = 0;
    std::atomic<bool> m_running { false };
};
