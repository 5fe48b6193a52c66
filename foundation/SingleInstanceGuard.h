#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Marks a running client by a named shared memory segment; a named
// semaphore serialises the checks of clients that start at the same moment.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& key);
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    bool isAnotherRunning();
    bool tryToRun();
    void release();

    static QString generateKeyHash(const QString& key, const QString& salt);

private:
    // On Unix a native key names the file the segment's key derives from,
    // so it lives in the temporary folder, never in the current one.
    static QString nativeSegmentKey(const QString& hash);

    const QString key;
    const QString memLockKey;
    const QString sharedmemKey;
    QSharedMemory sharedMem;
    QSystemSemaphore memLock;
};
