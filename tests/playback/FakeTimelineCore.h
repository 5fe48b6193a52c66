/*
 * Stands in for the media core behind the playback time strip. Each call's name is logged in
 * order, and the arguments of seeks and date requests are kept in separate lists, so tests can
 * check them apart from the names. The device queries answer from fields a test may change, and
 * the offset is fixed at eight hours.
 */
#pragma once

#include "playback/TimelineCore.h"

#include <QStringList>

// Records what the strip asks of the media core, in order.
class FakeTimelineCore : public TimelineCore {
public:
    // Holds the arguments of one SetCurrentPlaybackDate call.
    struct DateRequest {
        QString deviceId;
        QDateTime end;
        int storage;
    };

    void stopPlaybackTimeline() override { calls << QStringLiteral("stopPlaybackTimeline"); }
    void resumePlaybackTimeline() override { calls << QStringLiteral("resumePlaybackTimeline"); }
    void seekPlaybackVideoTime(VnInt64 time, bool forward) override
    {
        calls << QStringLiteral("seek");
        // seeks and forwards grow together, so index i of each list belongs to the same call.
        seeks.append(time);
        forwards.append(forward);
    }
    void StopPlayback() override { calls << QStringLiteral("StopPlayback"); }
    void SetCurrentPlaybackDate(const QString& deviceId, const QDateTime& date, int storage) override
    {
        calls << QStringLiteral("SetCurrentPlaybackDate");
        dates.append({ deviceId, date, storage });
    }
    QString getPlaybackDeviceId() override { return chosenDevice; }
    QString playbackWindowDeviceId() override { return windowDevice; }
    int deviceOffsetHours() override { return 8; }

    QStringList calls;
    QList<VnInt64> seeks;
    QList<bool> forwards;
    QList<DateRequest> dates;
    QString chosenDevice = QStringLiteral("sdk-demo-0001");
    QString windowDevice = QStringLiteral("sdk-demo-0001");
};
