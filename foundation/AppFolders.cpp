/*
 * Wraps the path helpers of Base in Qt's path handling and hands the results out as standard
 * strings. appDataDir cleans the target path and asks Base to create the folder on every call.
 * dataSubDir does the same for a named folder inside it and appends a slash. The wide variants
 * convert the same QString.
 */
#include "AppFolders.h"

#include "provider/logbase/AppPaths.h"

#include <QDir>
#include <QFileInfo>

std::string GetModuleDir()
{
    // cleanPath turns separators into '/', resolves '.' and '..', and drops a trailing separator
    // except at a root.
    return QDir::cleanPath(Base::GetAppDir()).toStdString();
}

namespace {

QString appDataDir()
{
    const QString folder = QDir::cleanPath(Base::GetTargetAppPath());
    Base::CreateFileFloder(folder);
    return folder;
}

QString dataSubDir(const char* name)
{
    // filePath joins with '/', so a data folder ending in "app" and the name "log" give
    // ".../app/log", which becomes ".../app/log/" once the slash is added.
    const QString folder = QDir(appDataDir()).filePath(QLatin1String(name));
    Base::CreateFileFloder(folder);
    return folder + QLatin1Char('/');
}

QString moduleFileName()
{
    return QFileInfo(Base::GetAppFilePath()).fileName();
}

} // namespace

std::string GetModuleFileNameOnly()
{
    return moduleFileName().toStdString();
}

std::wstring GetModuleFileNameOnlyW()
{
    return moduleFileName().toStdWString();
}

std::string GetAppDataDir()
{
    return appDataDir().toStdString();
}

std::wstring GetAppDataDirW()
{
    return appDataDir().toStdWString();
}

std::string GetThumbnailDir()
{
    return dataSubDir("thumbnail").toStdString();
}

std::string GetLogDir()
{
    return dataSubDir("log").toStdString();
}

std::string GetDbDir()
{
    return dataSubDir("db").toStdString();
}
