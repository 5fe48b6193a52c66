#pragma once

#include <QString>
#include <QStringList>

namespace vnmedia {

// Mends the recordings a crash left behind as "<name>.mp4.part": the readable
// fragments become "<name>.mp4" (or a free name beside it). Only files that carry
// the recorder's mark (Mp4Recorder::kMark) are touched: the folder may be shared
// with programs whose unfinished files end in ".part" too. A file that cannot be
// read is kept as it is and logged, never deleted.
class RecordingRecovery {
public:
    // The recordings made, one per mended leftover.
    static QStringList recoverFolder(const QString& folder);
    // The recording made from one leftover, or empty when it cannot be mended or is not
    // this client's.
    static QString recoverFile(const QString& partPath);
};

} // namespace vnmedia
