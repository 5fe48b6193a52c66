#pragma once

#include <QObject>
#include <QReadWriteLock>
#include <QThreadPool>

class QRunnable;

// A pool of its own for picture fetches, at most five at once, so that a
// burst of them never takes the threads of Qt's global pool. One instance per
// process, made on first use from any thread.
class ThumbnailThreadPool : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxThreads = 5;

    static ThumbnailThreadPool* instance();

    // Runs the task on the pool, which deletes it afterwards unless it says otherwise.
    void start(QRunnable* task);
    // Waits until every task started so far has finished; tasks started
    // meanwhile wait for the lock. False when the time-out passed first.
    bool waitForDone(int msecs = -1);
    int maxThreadCount() const { return m_pool.maxThreadCount(); }

private:
    ThumbnailThreadPool();

    QReadWriteLock m_lock;
    QThreadPool m_pool;
};
