/*
 * Builds the update folder and installer path from the target app path, creates that folder with
 * owner-only permissions, and deletes the plain files left inside it. Each function recomputes the
 * folder path on every call instead of keeping it.
 */
#include "UpdateFolder.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kTag[] = "Dud";

} // namespace

namespace vn {

QString UpdateDownloadFolder()
{
    return QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("update"));
}

QString UpdateInstallerPath()
{
    return QDir(UpdateDownloadFolder()).filePath(QStringLiteral("RedIzede"));
}

bool PrepareUpdateDownloadFolder()
{
    const QString path = UpdateDownloadFolder();
    if (!QDir().mkpath(path)) {
        VN_LOG_ERROR(kTag, "cannot create the update folder");
        return false;
    }
    const QFileInfo folder(path);
    // A link to a folder passes mkpath, so the link itself is rejected here before setPermissions
    // could act on its target.
    if (folder.isSymLink() || !folder.isDir())
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int RemoveLeftoverInstallers()
{
    const QDir folder(UpdateDownloadFolder());
    int deleted = 0;
    // Files only: a link is removed as a link, never followed.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A failed removal is logged and skipped, so the count covers only files actually deleted;
        // subfolders are neither listed nor touched.
        if (QFile::remove(entry.absoluteFilePath()))
            ++deleted;
        else
            VN_LOG_WARN(kTag, "cannot delete the left-over installer {}", entry.fileName());
    }
    return deleted;
}

} // namespace vn
