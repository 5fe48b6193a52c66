/*
 * Keeps one start time per device behind a member mutex. A factory-type lookup is shared by every
 * instance through a file-level function guarded by its own mutex.
 */
#include "ZREventName.h"

#include "provider/logbase/LogBase.h"

#include <QMutexLocker>

#include <mutex>

namespace {

std::mutex g_lookupMutex;
ZREventName::FactoryTypeLookup g_factoryTypeLookup;

} // namespace

ZREventName& ZREventName::getInstance()
{
    static ZREventName instance;
    return instance;
}

void ZREventName::setEventStartTime(const QString& deviceId, qint64 time)
{
    QMutexLocker lock(&m_mutex);
    m_startTimes.remove(deviceId);
    m_startTimes.insert(deviceId, time);
}

qint64 ZREventName::getEventStartTime(const QString& deviceId) const
{
    QMutexLocker lock(&m_mutex);
    return m_startTimes.value(deviceId, 0);
}

void ZREventName::setFactoryTypeLookup(FactoryTypeLookup lookup)
{
    std::lock_guard<std::mutex> lock(g_lookupMutex);
    g_factoryTypeLookup = std::move(lookup);
}

void ZREventName::willRecordEventWithDeviceId(const QString& deviceId) const
{
    FactoryTypeLookup lookup;
    {
        std::lock_guard<std::mutex> lock(g_lookupMutex);
        // The lookup is copied under the lock and called outside it, so a lookup that itself calls
        // setFactoryTypeLookup cannot block on this mutex; -1 marks that none is set.
        lookup = g_factoryTypeLookup;
    }
    const int factoryType = lookup ? lookup(deviceId) : -1;
    VN_LOG_DEBUG("VnDataCore", "deviceId={} factoryType={}", deviceId, factoryType);
}
