/*
 * Keeps one clock correction for the whole process in an atomic, so any thread reads it without a
 * lock. Setting it logs the new and the previous value, and the two clock functions add it to the
 * system time: an offset of 1500 moves each reading 1.5 seconds later.
 */
#include "ClockOffset.h"

#include "provider/logbase/LogBase.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<qint64> g_offsetMs { 0 };
}

void setClockOffsetMs(qint64 offsetMs)
{
    const qint64 previous = g_offsetMs.exchange(offsetMs);
    VN_LOG_INFO("VnDataCore", "clock offset {} ms (was {} ms)", offsetMs, previous);
}

qint64 clockOffsetMs()
{
    return g_offsetMs.load();
}

QDateTime currentDateTime()
{
    return QDateTime::currentDateTime().addMSecs(clockOffsetMs());
}

qint64 currentMSecsSinceEpoch()
{
    return QDateTime::currentMSecsSinceEpoch() + clockOffsetMs();
}

} // namespace platform
