/*
 * Keeps a recorded day's sections, events and stretch behind one mutex. Each method holds the lock
 * for its whole body, so the PlaybackTimeline queries always run on a consistent list. The setters
 * store the given list as it is. sections() and events() hand out deep snapshots, so no reader
 * shares records with the stored day.
 */
#include "RecordedDay.h"

void RecordedDay::setSections(const SpecificRegionList& sections)
{
    QMutexLocker lock(&m_mutex);
    m_sections = sections;
}

void RecordedDay::setEvents(const SpecificRegionList& events)
{
    QMutexLocker lock(&m_mutex);
    m_events = events;
}

void RecordedDay::clear()
{
    QMutexLocker lock(&m_mutex);
    m_sections.clear();
    m_events.clear();
}

SpecificRegionList RecordedDay::sections() const
{
    QMutexLocker lock(&m_mutex);
    return PlaybackTimeline::snapshot(m_sections);
}

SpecificRegionList RecordedDay::events() const
{
    QMutexLocker lock(&m_mutex);
    return PlaybackTimeline::snapshot(m_events);
}

qint64 RecordedDay::startTime(qint64 nowMs, qint64 lead) const
{
    QMutexLocker lock(&m_mutex);
    return PlaybackTimeline::startTime(m_sections, nowMs, lead);
}

qint64 RecordedDay::endTime() const
{
    QMutexLocker lock(&m_mutex);
    return PlaybackTimeline::endTime(m_sections);
}

bool RecordedDay::isTimeInRecord(qint64 t) const
{
    QMutexLocker lock(&m_mutex);
    return PlaybackTimeline::isTimeInRecord(m_sections, t);
}

PlaybackTimeline::Range RecordedDay::moveRange(qint64 t)
{
    // Clearing the stretch mark and moveRange's marking of a section happen under one lock, so no
    // reader sees both marked.
    QMutexLocker lock(&m_mutex);
    m_stretch.isCurrent = 0;
    return PlaybackTimeline::moveRange(m_sections, t);
}

void RecordedDay::setStretch(qint64 start, qint64 end)
{
    QMutexLocker lock(&m_mutex);
    // The stretch's isCurrent flag is left as it was.
    m_stretch.startTime = start;
    m_stretch.endTime = end;
}

void RecordedDay::unmarkStretch()
{
    QMutexLocker lock(&m_mutex);
    m_stretch.isCurrent = 0;
}

SPECIFIC_REGION RecordedDay::stretch() const
{
    QMutexLocker lock(&m_mutex);
    // Returned by value, so the caller holds a copy taken under the lock.
    return m_stretch;
}
