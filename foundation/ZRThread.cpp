/*
 * Runs a loop on its own thread that sleeps through the interval in kStepMs slices, emits
 * signal_timeout, then repeats or ends. startThread and the loop share the interval, the
 * single-shot flag and a generation counter under m_mutex, so a restart during a cycle is seen
 * rather than lost.
 */
#include "ZRThread.h"

#include "provider/logbase/LogBase.h"

#include <QMutexLocker>

ZRThread::ZRThread(SleepFn sleep)
    : m_sleep(sleep ? std::move(sleep) : SleepFn([](int ms) { QThread::msleep(ulong(ms)); }))
{
}

ZRThread::~ZRThread()
{
    stopThread();
    wait();
    VN_LOG_DEBUG("VnDataCore", "thread of {} ended", m_data.toString());
}

void ZRThread::startThread(int interval, bool singleShot, const QVariant& data)
{
    QMutexLocker lock(&m_mutex);
    m_interval = interval;
    m_singleShot = singleShot;
    m_data = data;
    ++m_generation;
    m_running = true;
    if (m_looping)
        return;
    m_looping = true;
    lock.unlock();
    // A loop that has just ended may still be leaving run().
    wait();
    start(QThread::InheritPriority);
}

void ZRThread::stopThread()
{
    m_running = false;
    quit();
}

void ZRThread::run()
{
    for (;;) {
        int interval;
        quint64 generation;
        {
            QMutexLocker lock(&m_mutex);
            interval = m_interval;
            generation = m_generation;
        }
        // Example: interval 25 sleeps at 0, 10 and 20, so 30 ms in all; a stop cuts the sleeping
        // short within one step.
        for (int slept = 0; slept < interval && m_running; slept += kStepMs)
            m_sleep(kStepMs);
        if (shouldLeaveLoop(false, generation))
            return;
        emit signal_timeout();
        if (shouldLeaveLoop(true, generation))
            return;
    }
}

bool ZRThread::shouldLeaveLoop(bool fired, quint64 generation)
{
    QMutexLocker lock(&m_mutex);
    bool leave = !m_running;
    // A single-shot cycle ends the loop only if no startThread came after it began; a newer
    // generation keeps it going.
    if (fired && m_singleShot && generation == m_generation) {
        m_running = false;
        leave = true;
    }
    if (leave)
        m_looping = false;
    return leave;
}
