#pragma once

#include "provider/logbase/VnTypes.h"

#include <QDateTime>
#include <QString>

// What the timeline strip asks of the media core. The strip holds the real
// core's calls by default; tests put a fake in their place.
class TimelineCore {
public:
    virtual ~TimelineCore() = default;

    // The one that reaches the process's media core.
    static TimelineCore& media();

    // The playback player stops reporting its playing time.
    virtual void stopPlaybackTimeline() = 0;
    // It reports again, when the playback still plays.
    virtual void resumePlaybackTimeline() = 0;
    virtual void seekPlaybackVideoTime(VnInt64 time, bool forward) = 0;
    virtual void StopPlayback() = 0;
    // Fetches the timeline of the day that ends at `date`.
    virtual void SetCurrentPlaybackDate(const QString& deviceId, const QDateTime& date, int storage) = 0;
    // The device chosen for playback.
    virtual QString getPlaybackDeviceId() = 0;
    // The device the playback window's player plays.
    virtual QString playbackWindowDeviceId() = 0;
    // The devices' time zone, in hours east of UTC.
    virtual int deviceOffsetHours() = 0;
};
