/*
 * Holds the selection marks in function-local statics, created on first use and guarded by one
 * recursive mutex. SetDeviceMark adds or overwrites a mark without touching the current key, so it
 * can leave two keys marked true.
 */
#include "DeviceMarks.h"

#include <QMap>
#include <QMutexLocker>
#include <QRecursiveMutex>

namespace {

QMap<QString, bool>& marks()
{
    static QMap<QString, bool> map;
    return map;
}

QString& currentKey()
{
    static QString key;
    return key;
}

QRecursiveMutex& marksMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

} // namespace

void SetDeviceMark(const QString& key, bool flag)
{
    QMutexLocker lock(&marksMutex());
    marks().insert(key, flag);
}

void ClearDeviceMarks()
{
    QMutexLocker lock(&marksMutex());
    marks().clear();
    currentKey().clear();
}

void ClearSelectedDeviceMark()
{
    QMutexLocker lock(&marksMutex());
    auto it = marks().find(currentKey());
    if (it != marks().end())
        it.value() = false;
}

bool IsDeviceSelectedMark(const QString& key)
{
    QMutexLocker lock(&marksMutex());
    return marks().value(key, false);
}

void SetSelectedDeviceMark(const QString& key)
{
    QMutexLocker lock(&marksMutex());
    if (key.isEmpty())
        return;
    if (!currentKey().isEmpty()) {
        auto current = marks().find(currentKey());
        if (current == marks().end())
            return;
        current.value() = false;
    }
    // A key that is not in the map still becomes the current key, with no mark set. With A current
    // and B absent, A turns false and B becomes current; the next selection then stops at the
    // check above until ClearDeviceMarks runs.
    auto it = marks().find(key);
    if (it != marks().end())
        it.value() = true;
    currentKey() = key;
}
