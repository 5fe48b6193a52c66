/*
 * Keeps one process-wide object holding two string-to-string maps and a map of string lists. Every
 * read and write takes the same mutex, so callers on any thread see whole entries. Reads go
 * through operator[] on the non-const maps, so asking for an absent key adds that key with an
 * empty value.
 */
#include "ZRDeviceCacheManager.h"

#include <atomic>

#include <QMutexLocker>

ZRDeviceCacheManager* ZRDeviceCacheManager::Instance()
{
    static std::atomic<ZRDeviceCacheManager*> instance { nullptr };
    static QMutex creation;
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object; the mutex is taken only while the pointer is still null.
    ZRDeviceCacheManager* existing = instance.load(std::memory_order_acquire);
    if (existing)
        return existing;
    QMutexLocker lock(&creation);
    // Checked again under the lock, because two threads can both see null above and only the first
    // may build.
    existing = instance.load(std::memory_order_relaxed);
    if (!existing) {
        // Lives to the end of the process.
        existing = new ZRDeviceCacheManager();
        instance.store(existing, std::memory_order_release);
    }
    return existing;
}

void ZRDeviceCacheManager::put(QMap<QString, QString>& map, const QString& key, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    map.insert(key, value);
}

QString ZRDeviceCacheManager::get(QMap<QString, QString>& map, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    return map[key];
}

void ZRDeviceCacheManager::insert(const QString& key, const QString& value)
{
    put(m_map, key, value);
}
QString ZRDeviceCacheManager::value(const QString& key)
{
    return get(m_map, key);
}
void ZRDeviceCacheManager::insertA(const QString& key, const QString& value)
{
    put(m_mapA, key, value);
}
QString ZRDeviceCacheManager::valueA(const QString& key)
{
    return get(m_mapA, key);
}

void ZRDeviceCacheManager::appendToList(const QString& key, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    m_lists[key].append(value);
}

QStringList ZRDeviceCacheManager::list(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy, and an absent key is left behind holding an empty list.
    return m_lists[key];
}

void ZRDeviceCacheManager::clearList(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    // Clearing keeps the key with an empty list instead of removing it.
    m_lists[key].clear();
}
