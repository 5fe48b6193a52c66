#pragma once

#include "PlaybackTimeline.h"
#include "foundation/MediaTypes.h"

#include <QMutex>

// A device's recorded day as the playback threads share it: the date task replaces the
// sections and events whole while players and the GUI read them, so readers get copies.
// The stretch being played is kept beside them.
class RecordedDay {
public:
    void setSections(const SpecificRegionList& sections);
    void setEvents(const SpecificRegionList& events);
    void clear();
    SpecificRegionList sections() const;
    SpecificRegionList events() const;

    qint64 startTime(qint64 nowMs, qint64 lead) const;
    qint64 endTime() const;
    bool isTimeInRecord(qint64 t) const;
    // The range a move to t plays, (0, 0) without sections; the stretch stops being current.
    PlaybackTimeline::Range moveRange(qint64 t);

    void setStretch(qint64 start, qint64 end);
    void unmarkStretch();
    SPECIFIC_REGION stretch() const;

private:
    mutable QMutex m_mutex;
    SpecificRegionList m_sections;
    SpecificRegionList m_events;
    SPECIFIC_REGION m_stretch;
};
