#pragma once

#include <QDateTime>
#include <QString>

// Names of the files the players write. Parts of a name that come from the
// cloud (device names, ids, share ids) are reduced to a safe character set,
// and every path is checked to stay inside its folder.
namespace MediaFileNames {

// Letters, digits, "-", "_" and "." only; no leading dots; never empty.
QString safeFileName(const QString& text);
// The file inside the folder, or an empty text when the name would leave it.
QString fileInFolder(const QString& folder, const QString& fileName);

// "[<device name>-]<device id>-[<share id>-]yyyyMMdd-hh-mm-ss.mp4" in the record folder.
QString sdkRecordingPath(const QString& folder, const QString& deviceName, const QString& deviceId,
    const QString& shareId, const QDateTime& at);
// "<device name>-<microseconds since the epoch>_zr.mp4" in the record folder: one camera's
// recordings sort by their start.
QString zrRecordingPath(const QString& folder, const QString& deviceName, qint64 epochMs);
// "yyyy_MM_dd-HH_mm_ss_zzzrecord.jpg" in the thumbnail folder.
QString recordCoverPath(const QString& thumbnailFolder, const QDateTime& at);
// "<device name>-yyyy_MM_dd-HH_mm_ss_zzz.jpg" in the capture folder.
QString snapshotPath(const QString& folder, const QString& deviceName, const QDateTime& at);
// "<device id>.jpg" in the last-frame folder.
QString lastFramePath(const QString& folder, const QString& deviceId);
// "player-YYYYMMDD_hhmmssmmmm.log" in the player-log folder.
QString playerLogPath(const QString& folder, const QDateTime& at);

// Waits, turning the thread's events, until a player has written the file; false after maxMs.
bool waitForFile(const QString& path, int maxMs);

} // namespace MediaFileNames
