/*
 * Creates a ZRThread on the first start, forwards its timeout signal, and reuses that thread for
 * later starts.
 */
#include "ZRTimer.h"

#include "provider/logbase/LogBase.h"

#include <cerrno>
#include <new>

ZRTimer::ZRTimer(QObject* parent, ZRThread::SleepFn sleep)
    : QObject(parent)
    , m_sleep(std::move(sleep))
{
}

ZRTimer::~ZRTimer()
{
    delete m_thread; // its destructor ends the loop and waits for it
}

void ZRTimer::startTimer(int interval, bool singleShot)
{
    if (!m_thread) {
        m_thread = new (std::nothrow) ZRThread(m_sleep);
        if (!m_thread) {
            VN_LOG_ERROR("VnDataCore", "m_thread new error {}", errno);
            return;
        }
        connect(m_thread, &ZRThread::signal_timeout, this, &ZRTimer::signal_timeout);
    }
    m_thread->startThread(interval, singleShot, m_data);
    m_active = true;
}

void ZRTimer::stop()
{
    // exchange lets only the first stop after a start reach the thread.
    if (m_active.exchange(false))
        m_thread->stopThread();
}
