/*
 * Keeps one client per data folder by locking a file whose name comes from a hash of the key.
 * tryToRun opens or creates that file and takes a non-blocking write lock. It keeps the descriptor
 * in m_fd, and that descriptor is what holds the lock; release and the destructor close it.
 * isAnotherRunning only queries the lock through a second descriptor, which it closes at once.
 */
#include "SingleInstanceGuard.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kTag = "Dud";

QString lockPathFor(const QString& key)
{
    // The name holds the 40 hex digits of SHA-1 over the key plus "_lockFile", so no character of
    // the key reaches the file name.
    return QDir(Base::GetTargetAppPath())
        .filePath(QStringLiteral("instance-%1.lock")
                      .arg(SingleInstanceGuard::generateKeyHash(key, QStringLiteral("_lockFile"))));
}

// A write lock on the whole file, held by the open file itself: a second
// open of the same file conflicts with it even inside one process.
struct flock wholeFile()
{
    struct flock lock {};
    // Start and length stay 0, which covers the whole file however far it grows.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key)
    : m_key(key)
    , m_lockPath(lockPathFor(key))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

bool SingleInstanceGuard::isAnotherRunning()
{
    // This guard holds the lock itself, so no other client can.
    if (m_fd >= 0)
        return false;
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDONLY | O_CLOEXEC);
    // With no lock file, no client has ever locked here.
    if (fd < 0)
        return false;
    struct flock probe = wholeFile();
    // GETLK sets l_type to F_UNLCK when the write lock could be taken; otherwise it describes the
    // conflicting lock.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool SingleInstanceGuard::tryToRun()
{
    if (m_fd >= 0)
        return true;
    Base::CreateFileFloder(QFileInfo(m_lockPath).absolutePath());
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        VN_LOG_ERROR(kTag, "cannot open the instance lock {}: {}", m_lockPath, std::strerror(errno));
        return false;
    }
    struct flock lock = wholeFile();
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // EAGAIN or EACCES mean another holder has the lock, which is expected; any other error is
        // logged.
        if (errno != EAGAIN && errno != EACCES)
            VN_LOG_ERROR(kTag, "cannot lock {}: {}", m_lockPath, std::strerror(errno));
        ::close(fd);
        return false;
    }
    // For a person looking: which process holds it.
    const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // Truncating first stops a shorter pid from leaving digits of an older one. A failure here
    // still keeps the lock.
    if (::ftruncate(fd, 0) != 0 || ::write(fd, owner.constData(), size_t(owner.size())) != owner.size())
        VN_LOG_WARN(kTag, "cannot note the process in {}", m_lockPath);
    m_fd = fd;
    return true;
}

void SingleInstanceGuard::release()
{
    // The file stays: removing it could let two later starts lock two different files.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

QString SingleInstanceGuard::generateKeyHash(const QString& key, const QString& salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(salt.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}
