/*
 * Runs posted jobs on one named QThread. Posting a job puts it on a mutex-guarded deque and queues
 * a drain call onto a context QObject that lives in that thread, so jobs run there in posting
 * order. The m_draining flag turns a drain reached from a nested event loop inside a job into a
 * no-op. That lets the outer drain take the next job only after the current one returns.
 * Destruction drops jobs not yet started, deletes the context on its own thread, then stops and
 * joins the thread.
 */
#include "SdkServiceThread.h"

namespace pel {

SdkServiceThread::SdkServiceThread(const char* name)
    : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(QString::fromLatin1(name));
    // The context is moved before the thread starts, so every queued call aimed at it runs on that
    // thread.
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

SdkServiceThread::~SdkServiceThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Jobs still queued are discarded here; a drain that runs later finds the deque empty and
        // returns.
        m_jobs.clear();
    }
    // The context and its children are destroyed in their own thread.
    QObject* context = m_context.release();
    QMetaObject::invokeMethod(
        context, [context] { delete context; }, Qt::QueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SdkServiceThread::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    QMetaObject::invokeMethod(
        m_context.get(), [this] { drain(); }, Qt::QueuedConnection);
}

void SdkServiceThread::drain()
{
    // A job that spins a nested event loop can let a queued drain run inside it; returning here
    // keeps the next job from starting before the current one ends.
    if (m_draining)
        return;
    m_draining = true;
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The lock is dropped before the job runs, so a job may itself post without
            // deadlocking.
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
    m_draining = false;
}

} // namespace pel
