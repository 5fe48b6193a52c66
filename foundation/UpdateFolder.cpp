#include "UpdateFolder.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"

#include <QDir>
#include <QFile>

namespace {

constexpr char kTag[] = "Dud";

} // namespace

namespace vn {

QString UpdateDownloadFolder()
{
    return QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("update"));
}

int RemoveLeftoverInstallers()
{
    const QDir folder(UpdateDownloadFolder());
    int deleted = 0;
    // Files only: a link is removed as a link, never followed.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (QFile::remove(entry.absoluteFilePath()))
            ++deleted;
        else
            VN_LOG_WARN(kTag, "cannot delete the left-over installer {}", entry.fileName());
    }
    return deleted;
}

} // namespace vn
