#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vnmedia {

// Mends the recordings a crash left behind as "<name>.mp4.part": the readable
// fragments become "<name>.mp4" (or a free name beside it). Only files that carry
// the recorder's mark (Mp4Recorder::kMark) are touched: the folder may be shared
// with programs whose unfinished files end in ".part" too. A ".part" that another
// client still writes (it holds the recorder's lock) is left alone, and so is a link:
// it may point out of the folder. A file that cannot be read is kept as it is and
// logged, never deleted.
class RecordingRecovery {
public:
    // The recordings made, one per mended leftover.
    static QStringList recoverFolder(const QString& folder);
    // The recording made from one leftover, or empty when it cannot be mended, is not this
    // client's or is still being written.
    static QString recoverFile(const QString& partPath);
    // Called with each leftover before it is mended, on the mending's thread; tests hold a mending with it.
    static void setMendingObserver(std::function<void(const QString& partPath)> observer);
};

} // namespace vnmedia
