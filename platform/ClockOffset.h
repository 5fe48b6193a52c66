#pragma once

#include <QDateTime>
#include <QtGlobal>

// The machine clock is never set: a correction from the cloud is kept as an
// offset inside this process, and request signing reads the corrected time.
namespace platform {

void setClockOffsetMs(qint64 offsetMs);
qint64 clockOffsetMs();

// Local now plus the offset.
QDateTime currentDateTime();

// Milliseconds since the epoch plus the offset.
qint64 currentMSecsSinceEpoch();

} // namespace platform
