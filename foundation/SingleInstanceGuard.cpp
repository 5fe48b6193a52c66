#include "SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>

namespace {

class SemaphoreHold {
public:
    explicit SemaphoreHold(QSystemSemaphore& sem)
        : m_sem(sem)
    {
        m_sem.acquire();
    }
    ~SemaphoreHold() { m_sem.release(); }

private:
    QSystemSemaphore& m_sem;
};

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key_)
    : key(key_)
    , memLockKey(generateKeyHash(key_, QStringLiteral("_memLockKey")))
    , sharedmemKey(generateKeyHash(key_, QStringLiteral("_sharedmemKey")))
    , sharedMem()
    , memLock(memLockKey, 1, QSystemSemaphore::Open)
{
    sharedMem.setNativeKey(nativeSegmentKey(sharedmemKey));
    SemaphoreHold hold(memLock);
    // Attaching and detaching once removes a segment that a killed client left behind.
    {
        QSharedMemory leftover;
        leftover.setNativeKey(nativeSegmentKey(sharedmemKey));
        leftover.attach();
    }
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

bool SingleInstanceGuard::isAnotherRunning()
{
    if (sharedMem.isAttached())
        return false;
    SemaphoreHold hold(memLock);
    const bool running = sharedMem.attach();
    if (running)
        sharedMem.detach();
    return running;
}

bool SingleInstanceGuard::tryToRun()
{
    if (isAnotherRunning())
        return false;
    bool created = false;
    {
        SemaphoreHold hold(memLock);
        created = sharedMem.create(8, QSharedMemory::ReadWrite);
    }
    if (!created) {
        release();
        return false;
    }
    return true;
}

void SingleInstanceGuard::release()
{
    SemaphoreHold hold(memLock);
    if (sharedMem.isAttached())
        sharedMem.detach();
}

QString SingleInstanceGuard::generateKeyHash(const QString& key, const QString& salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(salt.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString SingleInstanceGuard::nativeSegmentKey(const QString& hash)
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vornvms-") + hash);
}
