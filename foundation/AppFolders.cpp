#include "AppFolders.h"

#include "provider/logbase/AppPaths.h"

#include <QDir>

std::string GetModuleDir()
{
    return QDir::cleanPath(Base::GetAppDir()).toStdString();
}

namespace {

QString appDataDir()
{
    const QString folder = QDir::cleanPath(Base::GetTargetAppPath());
    Base::CreateFileFloder(folder);
    return folder;
}

} // namespace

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
    const QString folder = QDir(appDataDir()).filePath(QStringLiteral("thumbnail"));
    Base::CreateFileFloder(folder);
    return (folder + QLatin1Char('/')).toStdString();
}
