#include "PageDownloadTarget.h"

#include "media/MediaFileNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace PageDownloadTarget {

namespace {

// The longest name offered, in encoded bytes.
constexpr int kMaxNameBytes = 120;
// An ending longer than this is part of the name, not the file's type.
constexpr int kMaxExtensionLength = 16;

// The name's ending from its last dot (".pdf"), or nothing when it has none
// or the dot starts the name.
QString extensionOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot - 1 < 1 || name.size() - dot - 1 > kMaxExtensionLength)
        return QString();
    return name.mid(dot);
}

QString fileName(const QString& url, const QString& proposedName)
{
    // Either separator: a name from a page may be written for any system.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QString name = proposedName.section(separators, -1);
    if (name.isEmpty())
        name = QUrl(url, QUrl::TolerantMode).fileName();
    // A long name is cut in its stem: the ending says what opens the file.
    const QString extension = extensionOf(name);
    if (extension.isEmpty())
        return MediaFileNames::safeFileName(name, kMaxNameBytes);
    const QString ending
        = QLatin1Char('.') + MediaFileNames::safeFileName(extension.mid(1), kMaxExtensionLength * 4);
    const QString stem = name.left(name.size() - extension.size());
    return MediaFileNames::safeFileName(stem, kMaxNameBytes - QFile::encodeName(ending).size()) + ending;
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
