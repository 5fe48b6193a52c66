#include "IpcSocketPlace.h"

#include "IpcStaleSockets.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace IPC {

namespace {

constexpr char kTag[] = "Ipc";
// Sixty-four random bits, short enough for a socket address under a deep data folder.
constexpr int kNameBytes = 8;

bool fits(const QString& path)
{
    return QFile::encodeName(path).size() <= IpcSocketPlace::kMaxPathBytes;
}

// A real folder (no link) of this user that nobody else may enter.
bool isPrivate(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// A folder in which nobody else can take away or replace a folder of ours: this
// user's or root's, and writable by others only with the sticky bit (as /tmp).
bool isSafeParent(const QString& path)
{
    struct stat info { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (info.st_uid != ::getuid() && info.st_uid != 0)
        return false;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0;
}

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && isPrivate(runtime) ? runtime : QString();
}

QString dataFolder()
{
    Base::CreateFileFloder(Base::GetTargetAppPath());
    const QString path = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("ipc"));
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // A folder left by an older build may be open to others: closed again when it is ours.
    struct stat info { };
    if (::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
        ::chmod(encoded.constData(), 0700);
    if (!isPrivate(path))
        return QString();
    IpcStaleSockets::sweep(path);
    return path;
}

QString randomName(const QString& base)
{
    QByteArray random(kNameBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), kNameBytes / 4);
    return base + QLatin1Char('-') + QString::fromLatin1(random.toHex());
}

// A folder for one socket, made 0700 under a random name (never an abstract
// socket name, which has no permissions at all); empty when it cannot be had.
QString makeOwnFolder(const QString& parent, const QString& base, const QString& name)
{
    if (!isSafeParent(parent))
        return QString();
    QByteArray folder = QFile::encodeName(QDir(parent).filePath(base + QStringLiteral("-XXXXXX")));
    if (!fits(QFile::decodeName(folder) + QLatin1Char('/') + name) || !::mkdtemp(folder.data()))
        return QString();
    const QString made = QFile::decodeName(folder);
    if (isPrivate(made))
        return made;
    ::rmdir(folder.constData());
    return QString();
}

} // namespace

IpcSocketPlace IpcSocketPlace::fresh(const QString& base)
{
    const QString name = randomName(base);
    IpcSocketPlace place;
    // A home of its own (tests) keeps the socket there too.
    QString folder = qEnvironmentVariableIsEmpty("VORNVMS_HOME") ? runtimeFolder() : QString();
    if (folder.isEmpty() || !fits(QDir(folder).filePath(name)))
        folder = dataFolder();
    if (!folder.isEmpty() && fits(QDir(folder).filePath(name))) {
        place.m_path = QDir(folder).filePath(name);
        return place;
    }
    // Those folders' paths are too long (or missing): a short one of our own.
    for (const QString& parent : { runtimeFolder(), QDir::tempPath() }) {
        const QString own = makeOwnFolder(parent, base, name);
        if (!own.isEmpty()) {
            place.m_ownFolder = own;
            place.m_path = QDir(own).filePath(name);
            return place;
        }
    }
    VN_LOG_ERROR(kTag, "no private folder whose path fits a local socket's address");
    return place;
}

void IpcSocketPlace::removeOwnFolder() const
{
    if (!m_ownFolder.isEmpty())
        ::rmdir(QFile::encodeName(m_ownFolder).constData());
}

} // namespace IPC
