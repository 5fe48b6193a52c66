#include "MediaFileNames.h"

#include "foundation/ZRTools.h"
#include "provider/mediaengine/FreeFileName.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace MediaFileNames {

namespace {

// The longest file name the usual file systems take, in bytes of its encoded form.
constexpr int kMaxNameBytes = 255;
// Room kept for what may be added to a name: a free name's "-N", a recording's ".part"
// and the work name of its mending (".recovering", or "-N.recovering" where that is taken).
constexpr int kAddedBytes = int(sizeof("-9999.part-99.recovering")) - 1;
// A device or share id is short; one from the cloud that is not leaves room for the camera's name.
constexpr int kMaxIdBytes = 64;

int encodedSize(const QString& text)
{
    return QFile::encodeName(text).size();
}

// The camera's part of a name beside `tail`, so that the whole name stays within the limit.
QString namePart(const QString& deviceName, const QString& tail)
{
    return safeFileName(deviceName, kMaxNameBytes - kAddedBytes - encodedSize(tail));
}

QString freeRecordingPath(const QString& path)
{
    return vnmedia::FreeFileName::find(path, { QStringLiteral(".part") });
}

} // namespace

QString safeFileName(const QString& text, int maxBytes)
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
    // Cut by encoded bytes, at a whole character: a Chinese character takes three.
    int bytes = 0;
    int kept = 0;
    while (kept < name.size() && bytes + encodedSize(name.mid(kept, 1)) <= qMax(1, maxBytes))
        bytes += encodedSize(name.mid(kept++, 1));
    name.truncate(kept);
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
    QString tail = safeFileName(deviceId, kMaxIdBytes) + QLatin1Char('-');
    if (!shareId.isEmpty())
        tail += safeFileName(shareId, kMaxIdBytes) + QLatin1Char('-');
    tail += at.toString(QStringLiteral("yyyyMMdd-hh-mm-ss")) + QStringLiteral(".mp4");
    const QString name = deviceName.isEmpty() ? tail : namePart(deviceName, QLatin1Char('-') + tail) + QLatin1Char('-') + tail;
    return freeRecordingPath(fileInFolder(folder, name));
}

QString zrRecordingPath(const QString& folder, const QString& deviceName, qint64 epochMs)
{
    const QString tail = QStringLiteral("-%1_zr.mp4").arg(epochMs * 1000);
    return freeRecordingPath(fileInFolder(folder, namePart(deviceName, tail) + tail));
}

QString recordCoverPath(const QString& thumbnailFolder, const QDateTime& at)
{
    return fileInFolder(
        thumbnailFolder, at.toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss_zzz")) + QStringLiteral("record.jpg"));
}

QString snapshotPath(const QString& folder, const QString& deviceName, const QDateTime& at)
{
    const QString tail = QLatin1Char('-') + at.toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss_zzz")) + QStringLiteral(".jpg");
    return vnmedia::FreeFileName::find(fileInFolder(folder, namePart(deviceName, tail) + tail));
}

QString lastFramePath(const QString& folder, const QString& deviceId)
{
    return fileInFolder(folder, safeFileName(deviceId, kMaxIdBytes) + QStringLiteral(".jpg"));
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
