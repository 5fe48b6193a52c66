#pragma once

#include <QDateTime>
#include <QString>

// Names of the files the players write. Parts of a name that come from the
// cloud (device names, ids, share ids) are reduced to a safe character set and
// cut so that a whole name, with what a recording adds to it (".part", the
// mending's work name, a free name's number), stays within 255 bytes; every
// path is checked to stay inside its folder. Recordings and snapshots get a
// name no file holds yet.
namespace MediaFileNames {

// Letters, digits, "-", "_" and "." only; no leading dots; at most maxBytes
// bytes encoded, cut at a whole character; never empty.
QString safeFileName(const QString& text, int maxBytes = 120);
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
