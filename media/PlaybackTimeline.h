#pragma once

#include "foundation/MediaTypes.h"
#include "provider/player/PlayerRecords.h"

#include <QDateTime>

// The rules a recorded day follows, shared by both device kinds' playback:
// conversion of the player library's records, ordering and clipping, where
// playback starts, how a move walks the sections and whether a time is recorded.
namespace PlaybackTimeline {

constexpr qint64 kDayMs = 86400000;
constexpr qint64 kMoveCapMs = 300000;
constexpr int kZrUtcOffsetSecs = 28800;

struct Range {
    qint64 start = 0;
    qint64 end = 0;
};

SpecificRegionList fromSections(const SectionList& sections);
SpecificRegionList fromEvents(const EventList& events);
// A list whose records are copies, so a reader on another thread never sees a later change.
SpecificRegionList snapshot(const SpecificRegionList& list);

// Stable sort by start; the first section starts no earlier than windowStart and the last
// ends before windowEnd. Sections wholly outside the window, or without a start or an end, are dropped.
void sortAndClip(SpecificRegionList& sections, qint64 windowStart, qint64 windowEnd);

// Where the playback of a day starts: `lead` ms before the end of the latest recording (or
// before now while it still runs), never before that recording's start; 0 without sections.
qint64 startTime(const SpecificRegionList& sections, qint64 nowMs, qint64 lead);
qint64 endTime(const SpecificRegionList& sections);
bool isTimeInRecord(const SpecificRegionList& sections, qint64 t);

// The range a move to t plays, marking the section it chose (isCurrent); (0, 0) without sections.
Range moveRange(SpecificRegionList& sections, qint64 t, qint64 cap = kMoveCapMs);

// What a second-platform playback does when the played range ended at `position`: go on at
// `time` (the position itself inside a section, else the next section's start) or finish the
// day after its last section; nothing when no section is being played.
struct Continuation {
    enum Action { Nothing, Finish, Move } action = Nothing;
    qint64 time = 0;
};
Continuation continueAfter(const SpecificRegionList& sections, qint64 position);

// The day of `date` at the given UTC offset: its midnight and the next, in ms.
Range dayAt(const QDateTime& date, int utcOffsetSecs);
// Midnight of the first day of that day's month at the given UTC offset, in ms.
qint64 monthStartAt(const QDateTime& date, int utcOffsetSecs);

} // namespace PlaybackTimeline
