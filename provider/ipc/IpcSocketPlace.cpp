#include "IpcSocketPlace.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace IPC {

namespace {

constexpr char kTag[] = "Ipc";
// Sixty-four random bits, short enough for a socket address under a deep data folder.
constexpr int kNameBytes = 8;

// A real folder (no link) of this user that nobody else may enter.
bool isPrivate(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString dataFolder()
{
    const QString path = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("ipc"));
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // A folder left by an older build may be open to others: closed again when it is ours.
    struct stat info { };
    if (::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
        ::chmod(encoded.constData(), 0700);
    return isPrivate(path) ? path : QString();
}

} // namespace

QString IpcSocketPlace::privateFolder()
{
    // A home of its own (tests) keeps the socket there too.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("VORNVMS_HOME") && !runtime.isEmpty() && isPrivate(runtime))
        return runtime;
    Base::CreateFileFloder(Base::GetTargetAppPath());
    const QString folder = dataFolder();
    if (folder.isEmpty())
        VN_LOG_ERROR(kTag, "no private folder for the local server");
    return folder;
}

QString IpcSocketPlace::freshPath(const QString& base)
{
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return QString();
    QByteArray random(kNameBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), kNameBytes / 4);
    return QDir(folder).filePath(base + QLatin1Char('-') + QString::fromLatin1(random.toHex()));
}

} // namespace IPC
