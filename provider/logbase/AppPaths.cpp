/*
 * Works out the client's folders from environment variables and the running executable, with no Qt
 * application object needed. The data folder is $XDG_DATA_HOME only when that is absolute and no
 * home override is set, otherwise home's ".local/share"; the log folder sits below it.
 */
#include "AppPaths.h"

#include <cstdlib>

#include <QDir>
#include <QFileInfo>

namespace Base {

namespace {

QString envPath(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both count as absent.
    if (!value || !*value)
        return {};
    return QString::fromLocal8Bit(value);
}

} // namespace

QString GetHomePath()
{
    const QString overridden = envPath("VORNVMS_HOME");
    return overridden.isEmpty() ? QDir::homePath() : overridden;
}

QString GetTargetAppPath()
{
    QString dataHome;
    // With the home override set, XDG is not consulted, so everything stays below the overridden
    // home.
    if (envPath("VORNVMS_HOME").isEmpty()) {
        const QString xdg = envPath("XDG_DATA_HOME");
        if (QDir::isAbsolutePath(xdg))
            dataHome = xdg;
    }
    if (dataHome.isEmpty())
        dataHome = QDir(GetHomePath()).filePath(QStringLiteral(".local/share"));
    return QDir(dataHome).filePath(QStringLiteral("OravinNew"));
}

QString GetLogPath()
{
    return QDir(GetTargetAppPath()).filePath(QStringLiteral("log"));
}

QString GetAppFilePath()
{
    // The /proc link resolves to the real executable on Linux; canonicalFilePath gives an empty
    // text if it cannot be resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString GetAppDir()
{
    return QFileInfo(GetAppFilePath()).absolutePath();
}

QString GetTargetSuffixName()
{
    return QFileInfo(GetAppFilePath()).completeBaseName();
}

bool CreateFileFloder(const QString& path)
{
    // An empty path counts as failure instead of succeeding on the current folder.
    return !path.isEmpty() && QDir().mkpath(path);
}

} // namespace Base
