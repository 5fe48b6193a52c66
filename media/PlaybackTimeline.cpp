/*
 * Pure functions over lists of shared SPECIFIC_REGION records. They convert the player library's
 * sections and events and copy lists for other threads. sortAndClip orders and clips a day's
 * sections to the window. The queries then answer where playback starts and ends, whether a time
 * is recorded, what a move plays and what follows it. Those queries read the list as ordered by
 * start, so sortAndClip comes first. moveRange and continueAfter share state through each record's
 * isCurrent flag: the first sets it, the second reads it.
 */
#include "PlaybackTimeline.h"

#include <algorithm>

namespace PlaybackTimeline {

// Only the section id and its times are carried over; the event fields keep their defaults.
SpecificRegionList fromSections(const SectionList& sections)
{
    SpecificRegionList list;
    list.reserve(sections.size());
    for (const SectionItem& item : sections) {
        auto region = std::make_shared<SPECIFIC_REGION>();
        region->sectionId = item.id;
        region->startTime = item.startTime;
        region->endTime = item.endTime;
        list.push_back(std::move(region));
    }
    return list;
}

SpecificRegionList fromEvents(const EventList& events)
{
    SpecificRegionList list;
    list.reserve(events.size());
    for (const EventItem& item : events) {
        auto region = std::make_shared<SPECIFIC_REGION>();
        region->eventId = QString::fromStdString(item.eventId);
        region->eventName = QString::fromStdString(item.eventName);
        region->eventText3 = QString::fromStdString(item.text3);
        region->eventText4 = QString::fromStdString(item.text4);
        region->eventType = item.alarmType;
        region->startTime = item.startTime;
        region->endTime = item.endTime;
        list.push_back(std::move(region));
    }
    return list;
}

SpecificRegionList snapshot(const SpecificRegionList& list)
{
    SpecificRegionList copy;
    copy.reserve(list.size());
    for (const auto& region : list)
        copy.push_back(std::make_shared<SPECIFIC_REGION>(*region));
    return copy;
}

void sortAndClip(SpecificRegionList& sections, qint64 windowStart, qint64 windowEnd)
{
    // A section outside the window would turn into one that ends before it starts; one
    // without its start (0) would be widened into a recording from the window's start.
    sections.erase(std::remove_if(sections.begin(), sections.end(),
                       [&](const auto& r) {
                           return !r || r->startTime <= 0 || r->endTime < windowStart || r->startTime >= windowEnd
                               || r->endTime < r->startTime;
                       }),
        sections.end());
    if (sections.empty())
        return;
    // A stable sort keeps sections with equal starts in the order they arrived.
    std::stable_sort(
        sections.begin(), sections.end(), [](const auto& a, const auto& b) { return a->startTime < b->startTime; });
    // Only the last section's end and the first section's start are clamped. With window [1000,
    // 2000), a last section ending at 2500 ends at 1999.
    if (sections.back()->endTime >= windowEnd)
        sections.back()->endTime = windowEnd - 1;
    if (sections.front()->startTime < windowStart)
        sections.front()->startTime = windowStart;
}

// With lead 300000 and a last section [1000000, 2000000]: at now 5000000 the edge is 4700000, the
// section has ended, so the result is 1700000. At now 2100000 the edge 1800000 is returned. A
// section no longer than lead starts at its own start.
qint64 startTime(const SpecificRegionList& sections, qint64 nowMs, qint64 lead)
{
    if (sections.empty())
        return 0;
    const SPECIFIC_REGION& last = *sections.back();
    const qint64 edge = nowMs - lead;
    if (last.endTime - last.startTime <= lead)
        return last.startTime;
    if (last.endTime <= edge)
        return last.endTime - lead;
    return edge;
}

qint64 endTime(const SpecificRegionList& sections)
{
    return sections.empty() ? 0 : sections.back()->endTime;
}

bool isTimeInRecord(const SpecificRegionList& sections, qint64 t)
{
    // Times outside the whole day's span are rejected before the scan.
    if (sections.empty() || t < sections.front()->startTime || t > sections.back()->endTime)
        return false;
    return std::any_of(
        sections.begin(), sections.end(), [t](const auto& r) { return r->startTime <= t && t <= r->endTime; });
}

// Walks from the latest section backwards and merges sections whose end equals the next one's
// start into one block. Example: [100,200], [200,300], [500,600]. For t=150 the blocks merge into
// [100,300], section 0 is marked and the result is {150, min(300, 150+cap)}. For t=400, t lies
// after [200,300], so [500,600] is marked and played from 500. For t=50 the loop ends with
// [100,300] and nothing marked.
Range moveRange(SpecificRegionList& sections, qint64 t, qint64 cap)
{
    for (auto& r : sections)
        r->isCurrent = 0;
    Range range;
    bool block = false;
    for (int i = int(sections.size()) - 1; i >= 0; --i) {
        SPECIFIC_REGION& r = *sections[size_t(i)];
        if (!block) {
            block = true;
            range = { r.startTime, r.endTime };
        } else if (r.endTime == range.start) {
            range.start = r.startTime;
        } else if (r.endTime <= t) {
            // t lies in the gap after r: the next section plays from its start.
            SPECIFIC_REGION& next = *sections[size_t(i) + 1];
            next.isCurrent = 1;
            range = { next.startTime, std::min(next.endTime, next.startTime + cap) };
            return range;
        } else {
            range = { r.startTime, r.endTime };
        }
        if (range.start <= t && t <= range.end) {
            r.isCurrent = 1;
            // Play starts at t itself and lasts at most cap ms; with the default 300000 a longer
            // block plays t to t+300000.
            return { t, std::min(range.end, t + cap) };
        }
    }
    return range;
}

// Goes on at the first section, in list order, that ends more than 1000 ms after position,
// starting no earlier than that section's start. For position 1700000 and a section [1000000,
// 2000000] the result is Move at 1700000. When no section ends that late, the day finishes.
Continuation continueAfter(const SpecificRegionList& sections, qint64 position)
{
    // A chunk of a long section ends inside it: what follows is played next, never skipped.
    constexpr qint64 kEndSlackMs = 1000;
    if (std::none_of(sections.begin(), sections.end(), [](const auto& r) { return r->isCurrent; }))
        return {};
    for (const auto& r : sections) {
        if (r->endTime - position > kEndSlackMs)
            return { Continuation::Move, std::max(position, r->startTime) };
    }
    return { Continuation::Finish, 0 };
}

Range dayAt(const QDateTime& date, int utcOffsetSecs)
{
    // The date is moved to the given offset first, so the calendar day is the one at that offset,
    // not in the computer's zone.
    const QDate day = date.toOffsetFromUtc(utcOffsetSecs).date();
    const qint64 start = QDateTime(day, QTime(0, 0), Qt::OffsetFromUTC, utcOffsetSecs).toMSecsSinceEpoch();
    // At a fixed offset every day is exactly kDayMs long.
    return { start, start + kDayMs };
}

qint64 monthStartAt(const QDateTime& date, int utcOffsetSecs)
{
    const QDate day = date.toOffsetFromUtc(utcOffsetSecs).date();
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::OffsetFromUTC, utcOffsetSecs)
        .toMSecsSinceEpoch();
}

} // namespace PlaybackTimeline
