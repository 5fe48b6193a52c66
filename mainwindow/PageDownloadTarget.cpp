#include "PageDownloadTarget.h"

#include "media/MediaFileNames.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace PageDownloadTarget {

namespace {

QString fileName(const QString& url, const QString& proposedName)
{
    // Either separator: a name from a page may be written for any system.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QString name = proposedName.section(separators, -1);
    if (name.isEmpty())
        name = QUrl(url, QUrl::TolerantMode).fileName();
    return MediaFileNames::safeFileName(name);
}

} // namespace

QString folder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir(downloads).exists())
        return downloads;
    return QDir::homePath();
}

QString proposedPath(const QString& url, const QString& proposedName)
{
    return QDir(folder()).filePath(fileName(url, proposedName));
}

} // namespace PageDownloadTarget
