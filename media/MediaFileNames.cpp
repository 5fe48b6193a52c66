#include "MediaFileNames.h"

#include "foundation/ZRTools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace MediaFileNames {

namespace {

constexpr int kMaxNameLength = 120;

} // namespace

QString safeFileName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        const bool plain = (c.isLetterOrNumber() && !c.isSurrogate()) || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.');
        name.append(plain ? c : QLatin1Char('_'));
    }
    // A leading dot would hide the file or, as "..", name the parent folder.
    for (int i = 0; i < name.size() && name.at(i) == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    name.truncate(kMaxNameLength);
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString fileInFolder(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(QDir(root).filePath(fileName));
    if (QFileInfo(path).absolutePath() != root)
        return QString();
    return path;
}

QString sdkRecordingPath(const QString& folder, const QString& deviceName, const QString& deviceId,
    const QString& shareId, const QDateTime& at)
{
    QString name = deviceName.isEmpty() ? QString() : safeFileName(deviceName) + QLatin1Char('-');
    name += safeFileName(deviceId) + QLatin1Char('-');
    if (!shareId.isEmpty())
        name += safeFileName(shareId) + QLatin1Char('-');
    return fileInFolder(folder, name + at.toString(QStringLiteral("yyyyMMdd-hh-mm-ss")) + QStringLiteral(".mp4"));
}

QString zrRecordingPath(const QString& folder, const QString& deviceName, qint64 epochMs)
{
    return fileInFolder(folder, safeFileName(deviceName) + QStringLiteral("-%1_zr.mp4").arg(epochMs * 1000));
}

QString recordCoverPath(const QString& thumbnailFolder, const QDateTime& at)
{
    return fileInFolder(
        thumbnailFolder, at.toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss_zzz")) + QStringLiteral("record.jpg"));
}

QString snapshotPath(const QString& folder, const QString& deviceName, const QDateTime& at)
{
    return fileInFolder(folder,
        safeFileName(deviceName) + QLatin1Char('-') + at.toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss_zzz"))
            + QStringLiteral(".jpg"));
}

QString lastFramePath(const QString& folder, const QString& deviceId)
{
    return fileInFolder(folder, safeFileName(deviceId) + QStringLiteral(".jpg"));
}

QString playerLogPath(const QString& folder, const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    const QString name
        = QString::asprintf("player-%04u%02u%02u_%02u%02u%02u%04u.log", unsigned(d.year()), unsigned(d.month()),
            unsigned(d.day()), unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec()));
    return fileInFolder(folder, name);
}

bool waitForFile(const QString& path, int maxMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!QFileInfo(path).isFile()) {
        if (elapsed.elapsed() >= maxMs)
            return false;
        waitProcessingEvents(10, 1);
    }
    return true;
}

} // namespace MediaFileNames
