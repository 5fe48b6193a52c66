/*
 * Keeps per-id capability flags in three maps under one mutex and cloud status under a second
 * mutex, so flag calls and status calls never block each other. An id never set reads false or 0.
 * clear takes the two locks one after the other, so a concurrent reader may briefly see the flags
 * gone while the status remains.
 */
#include "DeviceInfoCache.h"

#include <QMutexLocker>

void DeviceInfoCache::setFlag(QMap<QString, bool>& map, const QString& id, bool value)
{
    QMutexLocker lock(&m_flagMutex);
    map.insert(id, value);
}

bool DeviceInfoCache::flag(const QMap<QString, bool>& map, const QString& id) const
{
    QMutexLocker lock(&m_flagMutex);
    return map.value(id, false);
}

void DeviceInfoCache::setFaceDetect(const QString& id, bool value)
{
    setFlag(m_face, id, value);
}
void DeviceInfoCache::setTalk(const QString& id, bool value)
{
    setFlag(m_talk, id, value);
}
void DeviceInfoCache::setPtz(const QString& id, bool value)
{
    setFlag(m_ptz, id, value);
}
bool DeviceInfoCache::isFaceDetect(const QString& id) const
{
    return flag(m_face, id);
}
bool DeviceInfoCache::isTalk(const QString& id) const
{
    return flag(m_talk, id);
}
bool DeviceInfoCache::isPtz(const QString& id) const
{
    return flag(m_ptz, id);
}

bool DeviceInfoCache::ptzAfterFailedRead(const QString& id)
{
    // Lookup and insert share one lock, so two failed reads racing for a new id both get true and
    // it is stored once. A later setPtz can still overwrite it.
    QMutexLocker lock(&m_flagMutex);
    const auto known = m_ptz.constFind(id);
    if (known != m_ptz.constEnd())
        return *known;
    m_ptz.insert(id, true);
    return true;
}

void DeviceInfoCache::setCloudStatus(const QString& id, int status)
{
    QMutexLocker lock(&m_valueMutex);
    m_cloudStatus.insert(id, status);
}

int DeviceInfoCache::cloudStatus(const QString& id) const
{
    QMutexLocker lock(&m_valueMutex);
    return m_cloudStatus.value(id, 0);
}

void DeviceInfoCache::clear()
{
    {
        QMutexLocker lock(&m_flagMutex);
        m_face.clear();
        m_talk.clear();
        m_ptz.clear();
    }
    QMutexLocker lock(&m_valueMutex);
    m_cloudStatus.clear();
}
