/*
 * A process-wide pool for thumbnail tasks, created lazily with double-checked locking and capped
 * at kMaxThreads. A read-write lock lets start calls run together. waitForDone takes the write
 * lock, so no task is started while it waits.
 */
#include "ThumbnailThreadPool.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

std::atomic<ThumbnailThreadPool*> s_instance { nullptr };
QMutex s_instanceMutex;

} // namespace

ThumbnailThreadPool::ThumbnailThreadPool()
{
    m_pool.setMaxThreadCount(kMaxThreads);
}

ThumbnailThreadPool* ThumbnailThreadPool::instance()
{
    ThumbnailThreadPool* pool = s_instance.load(std::memory_order_acquire);
    if (pool)
        return pool;
    QMutexLocker locker(&s_instanceMutex);
    // Checked again under the mutex so that two first callers create only one pool.
    pool = s_instance.load(std::memory_order_relaxed);
    if (!pool) {
        // Lives until the process ends: tasks may still run while statics go.
        pool = new ThumbnailThreadPool;
        s_instance.store(pool, std::memory_order_release);
    }
    return pool;
}

void ThumbnailThreadPool::start(QRunnable* task)
{
    QReadLocker locker(&m_lock);
    m_pool.start(task);
}

bool ThumbnailThreadPool::waitForDone(int msecs)
{
    QWriteLocker locker(&m_lock);
    return m_pool.waitForDone(msecs);
}
