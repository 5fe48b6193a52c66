// The rules of a recorded day: ordering and clipping, where playback starts,
// the move walk, recorded-time checks, the day at UTC+8, the continuation
// over sections, and the SDK timeline manager's requests and answers.
#include "media/PlaybackTimeline.h"
#include "cloud/ZRHttpData.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/PlaybackVedioSDKManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

using namespace PlaybackTimeline;

// Milliseconds per minute and per hour, used to build offsets within a day.
constexpr qint64 kMin = 60000;
constexpr qint64 kHour = 60 * kMin;

// Milliseconds of hh:mm on 2024-05-02 at UTC+8, whatever the local zone.
qint64 at(int h, int m, int s = 0)
{
    // The day's midnight is fixed at the kZrUtcOffsetSecs offset, independent of the local zone.
    // Hours, minutes and seconds are then added in milliseconds, so at(24, 0) would be the next
    // midnight.
    return QDateTime(QDate(2024, 5, 2), QTime(0, 0), Qt::OffsetFromUTC, kZrUtcOffsetSecs).toMSecsSinceEpoch()
        + h * kHour + m * kMin + s * 1000;
}

// Each range becomes a fresh SPECIFIC_REGION with only its start and end set. Tests set isCurrent
// on the copies themselves.
SpecificRegionList sections(std::initializer_list<std::pair<qint64, qint64>> ranges)
{
    SpecificRegionList list;
    for (const auto& range : ranges) {
        auto r = std::make_shared<SPECIFIC_REGION>();
        r->startTime = range.first;
        r->endTime = range.second;
        list.push_back(r);
    }
    return list;
}

TEST(PlaybackTimelineTest, SortsAndClipsToTheWindow)
{
    const qint64 dayStart = at(0, 0);
    const qint64 dayEnd = dayStart + kDayMs;
    SpecificRegionList list = sections({ { at(10, 0), at(10, 10) }, { at(9, 0), at(9, 30) },
        { at(23, 58), dayEnd + 5 * kMin }, { dayStart - 10 * kMin, at(0, 10) } });
    // Sorting by start and clamping to the day: the row from the previous day starts at dayStart
    // and comes first. The one that crosses midnight ends at dayEnd - 1, not dayEnd.
    sortAndClip(list, dayStart, dayEnd);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->startTime, dayStart);
    EXPECT_EQ(list[0]->endTime, at(0, 10));
    EXPECT_EQ(list[1]->startTime, at(9, 0));
    EXPECT_EQ(list[2]->startTime, at(10, 0));
    EXPECT_EQ(list[3]->endTime, dayEnd - 1);

    // A section wholly outside the day would become one that ends before it starts.
    SpecificRegionList outside = sections({ { dayStart - kHour, dayStart - 30 * kMin }, { at(8, 0), at(8, 5) } });
    // Clamping a section wholly before the day would give end < start, so that section is dropped.
    sortAndClip(outside, dayStart, dayEnd);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0]->startTime, at(8, 0));

    // A row without its start reads 0: clamped to the window it would become a recording from midnight.
    SpecificRegionList noStart = sections({ { 0, at(12, 0) }, { at(8, 0), at(8, 5) }, { 0, 0 } });
    // Both rows starting at 0 are dropped, including {0, 0}. Only the 08:00 section remains.
    sortAndClip(noStart, dayStart, dayEnd);
    ASSERT_EQ(noStart.size(), 1u);
    EXPECT_EQ(noStart[0]->startTime, at(8, 0));
    EXPECT_EQ(noStart[0]->endTime, at(8, 5));
}

// Playback starts from the last section, since the 08:00 section never decides. Lead 250000 ms on
// 12:00-13:00 gives 13:00 - 4:10 = 12:55:50. A section shorter than its lead starts at its own
// start. When the end is at or just before now, as with end 12:00 and now 12:02, the start is now
// - lead = 11:57.
TEST(PlaybackTimelineTest, StartRulesForBothLeads)
{
    struct Case {
        qint64 start, end, now, lead, expected;
    };
    const Case cases[] = {
        { at(12, 0), at(12, 3), at(14, 0), 250000, at(12, 0) }, // shorter than the lead
        { at(12, 0), at(13, 0), at(14, 0), 250000, at(12, 55, 50) },
        { at(12, 0), at(12, 20), at(18, 0), 300000, at(12, 15) },
        { at(12, 0), at(12, 4), at(18, 0), 300000, at(12, 0) },
        { at(10, 0), at(10, 3), at(12, 0), 300000, at(10, 0) },
        { at(10, 0), at(11, 0), at(12, 0), 300000, at(10, 55) },
        { at(11, 30), at(12, 0), at(12, 0), 300000, at(11, 55) }, // still running: now - 5 min
        { at(11, 30), at(12, 0), at(12, 2), 300000, at(11, 57) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startTime(sections({ { at(8, 0), at(8, 1) }, { c.start, c.end } }), c.now, c.lead), c.expected)
            << c.start << "-" << c.end << " lead " << c.lead;
    }
    // With no sections both start and end are 0.
    EXPECT_EQ(startTime({}, at(12, 0), 300000), 0);
    EXPECT_EQ(endTime({}), 0);
}

// moveRange returns at most a five-minute range from t and marks the section it lands in. In a gap
// it moves to the next section's start. Near a section's end the range stops at that end (09:18 to
// 09:20). Before all sections or after the last, it returns the first or last contiguous block and
// marks nothing.
TEST(PlaybackTimelineTest, MoveWalk)
{
    struct Case {
        const char* name;
        SpecificRegionList list;
        qint64 t;
        Range expected;
        // Index of the section expected to be marked, or -1 for none.
        int marked; // -1: none
    };
    const Case cases[] = {
        { "inside, contiguous block", sections({ { at(10, 0), at(10, 5) }, { at(10, 5), at(10, 20) } }), at(10, 2),
            { at(10, 2), at(10, 7) }, 0 },
        { "after the last", sections({ { at(10, 0), at(10, 5) }, { at(10, 5), at(10, 20) } }), at(10, 30),
            { at(10, 0), at(10, 20) }, -1 },
        { "in a gap", sections({ { at(8, 0), at(8, 10) }, { at(9, 0), at(9, 20) } }), at(8, 30), { at(9, 0), at(9, 5) },
            1 },
        { "inside a long section", sections({ { at(8, 0), at(8, 10) }, { at(9, 0), at(9, 20) } }), at(9, 10),
            { at(9, 10), at(9, 15) }, 1 },
        { "near a section's end", sections({ { at(9, 0), at(9, 20) } }), at(9, 18), { at(9, 18), at(9, 20) }, 0 },
        { "before all", sections({ { at(8, 0), at(8, 10) }, { at(8, 10), at(8, 20) }, { at(9, 0), at(9, 20) } }),
            at(7, 0), { at(8, 0), at(8, 20) }, -1 },
        { "no sections", {}, at(9, 0), { 0, 0 }, -1 },
    };
    for (const Case& c : cases) {
        SpecificRegionList list = c.list;
        if (!list.empty())
            list[0]->isCurrent = 1; // a stale mark is cleared by every move
        // Works on a copy of the case's list, so the stale mark set above never leaks between
        // cases.
        const Range range = moveRange(list, c.t);
        EXPECT_EQ(range.start, c.expected.start) << c.name;
        EXPECT_EQ(range.end, c.expected.end) << c.name;
        for (int i = 0; i < int(list.size()); ++i)
            EXPECT_EQ(list[size_t(i)]->isCurrent, i == c.marked ? 1 : 0) << c.name << " section " << i;
    }
}

TEST(PlaybackTimelineTest, TimeInRecord)
{
    // Both ends of a section count as recorded: 08:10 and 09:20 are inside, while one millisecond
    // after 09:20 is not.
    const SpecificRegionList list = sections({ { at(8, 0), at(8, 10) }, { at(9, 0), at(9, 20) } });
    const std::pair<qint64, bool> cases[] = { { at(8, 0), true }, { at(8, 10), true }, { at(8, 30), false },
        { at(9, 20), true }, { at(9, 20) + 1, false }, { at(7, 59), false } };
    for (const auto& c : cases)
        EXPECT_EQ(isTimeInRecord(list, c.first), c.second) << c.first;
    EXPECT_FALSE(isTimeInRecord({}, at(8, 5)));
}

TEST(PlaybackTimelineTest, SecondPlatformDayIsMidnightToMidnightAtUtcPlus8)
{
    // 2024-05-01 17:30 UTC is already 2024-05-02 01:30 at UTC+8.
    const QDateTime utc(QDate(2024, 5, 1), QTime(17, 30), Qt::UTC);
    const Range day = dayAt(utc, kZrUtcOffsetSecs);
    EXPECT_EQ(day.start, at(0, 0));
    EXPECT_EQ(day.end - day.start, kDayMs);
    // The same instant given as local time names the same day.
    EXPECT_EQ(dayAt(utc.toLocalTime(), kZrUtcOffsetSecs).start, at(0, 0));
    // 23:59:59 at the same offset is still that day, so the day's start is unchanged.
    EXPECT_EQ(dayAt(QDateTime(QDate(2024, 5, 2), QTime(23, 59, 59), Qt::OffsetFromUTC, 28800), 28800).start, at(0, 0));
}

TEST(PlaybackTimelineTest, MonthOfTheDayAtUtcPlus8)
{
    // May 1 midnight at UTC+8, the expected start for any instant in May at that offset.
    const auto startOfMay = QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::OffsetFromUTC, 28800).toMSecsSinceEpoch();
    // 2024-04-30 16:30 UTC is already May at UTC+8; the month of a past day, not of today.
    EXPECT_EQ(monthStartAt(QDateTime(QDate(2024, 4, 30), QTime(16, 30), Qt::UTC), kZrUtcOffsetSecs), startOfMay);
    EXPECT_EQ(monthStartAt(QDateTime(QDate(2024, 5, 31), QTime(15, 59), Qt::UTC), kZrUtcOffsetSecs), startOfMay);
    // 15:59 UTC on April 30 is 23:59 on April 30 at UTC+8, so its month starts before May.
    EXPECT_LT(monthStartAt(QDateTime(QDate(2024, 4, 30), QTime(15, 59), Qt::UTC), kZrUtcOffsetSecs), startOfMay);
}

TEST(PlaybackTimelineTest, ContinuationAtTheEndOfTheLastSection)
{
    const qint64 position = at(9, 0);
    struct Case {
        qint64 lastEnd;
        Continuation::Action action;
    };
    // The threshold is 1 s. A last section ending up to 1000 ms after the position finishes
    // playback; 1001 ms moves on from the position itself. A section that already ended also
    // finishes.
    for (const Case& c : { Case { position + 1000, Continuation::Finish }, Case { position + 1001, Continuation::Move },
             Case { position - 5, Continuation::Finish } }) {
        SpecificRegionList list = sections({ { at(7, 0), at(7, 30) }, { at(8, 50), c.lastEnd } });
        // continueAfter goes from the marked section, so the last one is marked here.
        list[1]->isCurrent = 1;
        const Continuation next = continueAfter(list, position);
        EXPECT_EQ(next.action, c.action) << c.lastEnd - position;
        if (next.action == Continuation::Move) {
            EXPECT_EQ(next.time, position);
        }
    }
}

TEST(PlaybackTimelineTest, ContinuationIntoTheNextSection)
{
    SpecificRegionList list = sections({ { at(7, 0), at(7, 30) }, { at(8, 0), at(8, 30) } });
    list[0]->isCurrent = 1;
    // From 07:30, in the gap, it moves to 08:00. A position already inside the next section moves
    // from that position. Past the last section it finishes.
    EXPECT_EQ(continueAfter(list, at(7, 30)).action, Continuation::Move);
    EXPECT_EQ(continueAfter(list, at(7, 30)).time, at(8, 0)); // in the gap: the next section's start
    EXPECT_EQ(continueAfter(list, at(8, 10)).time, at(8, 10)); // already inside the next
    EXPECT_EQ(continueAfter(list, at(8, 40)).action, Continuation::Finish); // past the day's last section
    list[0]->isCurrent = 0;
    // With no section marked there is nothing to continue.
    EXPECT_EQ(continueAfter(list, at(7, 30)).action, Continuation::Nothing);
}

TEST(PlaybackTimelineTest, ContinuationInsideALongSectionGoesOnWhereTheChunkEnded)
{
    // A five-minute chunk of a 24-minute section ends long before the section does.
    SpecificRegionList list = sections({ { at(7, 0), at(7, 24) }, { at(7, 30), at(7, 54) } });
    list[0]->isCurrent = 1;
    // The chunk ended at 07:05, well inside 07:00-07:24, so playback moves on from 07:05 itself.
    const Continuation next = continueAfter(list, at(7, 5));
    EXPECT_EQ(next.action, Continuation::Move);
    EXPECT_EQ(next.time, at(7, 5));
    // A second before the end the rest is not worth a chunk of its own.
    EXPECT_EQ(continueAfter(list, at(7, 24) - 1000).time, at(7, 30));
}

// Records what the manager asks of the timeline service and answers on its own thread.
class FakeTimeline : public pel::ITimeline {
public:
    // Callbacks are only stored. Tests invoke them directly, from whichever thread they want.
    void SetSectionCallback(SectionCallback callback) override { sectionCallback = std::move(callback); }
    void SetEventCallback(EventCallback callback) override { eventCallback = std::move(callback); }
    // Records the window and selector and returns success, without answering.
    int RequestSections(std::int64_t start, std::int64_t end, int selector) override
    {
        requested = { start, end, selector };
        return 0;
    }
    // Start and end are taken by reference but left unchanged. The request is recorded for
    // comparison.
    int RequestEvents(std::int64_t& start, std::int64_t& end, int offset, int count, int alarmType) override
    {
        eventRequest = { start, end, offset, count, alarmType };
        return 0;
    }
    SectionCallback sectionCallback;
    EventCallback eventCallback;
    std::tuple<qint64, qint64, int> requested {};
    std::tuple<qint64, qint64, int, int, int> eventRequest {};
};

class PlaybackSdkManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered so that these types can cross threads in queued signals and be read back from
        // QSignalSpy arguments.
        qRegisterMetaType<VnInt64>("VnInt64");
        qRegisterMetaType<SpecificRegionList>("SpecificRegionList");
        // The manager takes the device token from this singleton, as lastAuth.token shows.
        Base::CSingleton<ZRHttpData>::Instance().setSdkToken("sdk-token");
        // The injected factory records the authentication it was given and always returns the same
        // fake, so tests can fire its callbacks.
        manager.setTimelineFactory([this](const pel::_DevAuthInfo& auth) {
            lastAuth = auth;
            return timeline;
        });
    }
    PlaybackVedioSDKManager manager;
    std::shared_ptr<FakeTimeline> timeline = std::make_shared<FakeTimeline>();
    pel::_DevAuthInfo lastAuth;
};

TEST_F(PlaybackSdkManagerTest, AsksForThe24HoursBeforeTheDate)
{
    const QDateTime date(QDate(2024, 5, 2), QTime(0, 0));
    // The storage argument 2 is sent as selector 1 and 1 as selector 0. The window is the 24 hours
    // that end at `date`.
    manager.getKovaniCurrentPlaybackVideoDate("sdk-1", date, 2);
    EXPECT_EQ(std::get<0>(timeline->requested), QDateTime(QDate(2024, 5, 1), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(std::get<1>(timeline->requested), date.toMSecsSinceEpoch());
    EXPECT_EQ(std::get<2>(timeline->requested), 1); // storage card
    EXPECT_EQ(lastAuth.deviceId, "sdk-1");
    EXPECT_EQ(lastAuth.token, "sdk-token");
    manager.getKovaniCurrentPlaybackVideoDate("sdk-1", date, 1);
    EXPECT_EQ(std::get<2>(timeline->requested), 0);
}

TEST_F(PlaybackSdkManagerTest, AnswerFromAnotherThreadIsSortedClippedAndHandedOn)
{
    // The window ends at 20:00, so the 19:50-21:00 section is clipped to end at 20:00 - 1.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(at(20, 0));
    manager.getKovaniCurrentPlaybackVideoDate("sdk-1", date, 1);
    QSignalSpy finished(
        &Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalGetSectionAndEventListFinish);
    const SectionList answer
        = { { 7, at(12, 0), at(12, 20) }, { 8, at(9, 0), at(9, 10) }, { 9, at(19, 50), at(21, 0) } };
    EventList events(1);
    events[0].eventId = "e1";
    events[0].alarmType = 4;
    events[0].startTime = at(9, 5);
    // The answer comes from a separate std::thread. wait() spins the event loop until the
    // cross-thread signal is delivered.
    std::thread library([&] { timeline->sectionCallback(answer, events, {}); });
    library.join();
    ASSERT_TRUE(finished.wait(2000));
    const auto list = finished.takeFirst().at(0).value<SpecificRegionList>();
    ASSERT_EQ(list.size(), 3u);
    // Sorted by start, so section 8 (09:00) comes first although it was listed second.
    EXPECT_EQ(list[0]->sectionId, 8);
    EXPECT_EQ(list[2]->endTime, at(20, 0) - 1);
    EXPECT_EQ(manager.getEvents().at(0)->eventId, "e1");
    EXPECT_EQ(manager.getEvents().at(0)->eventType, 4);
    // With the clock at 23:00 the last end lies far in the past. The start is therefore end minus
    // 5 minutes: 20:00 - 1 - 5 min = 19:55 - 1.
    manager.setClock([] { return at(23, 0); });
    EXPECT_EQ(manager.playbackStartTime(), at(19, 55) - 1);
    EXPECT_EQ(manager.playbackEndTime(), at(20, 0) - 1);
    // The 09:00-09:10 section covers 09:00. Nothing recorded covers 10:00.
    EXPECT_TRUE(manager.isTimeInRecord(at(9, 0)));
    EXPECT_FALSE(manager.isTimeInRecord(at(10, 0)));
}

TEST_F(PlaybackSdkManagerTest, EmptyDayMovesTheStripToTheDevicesMidnight)
{
    // 01:00 at UTC+8 is still the day before in UTC: the strip's day is the devices' one.
    for (qint64 end : { at(20, 0), at(1, 0) }) {
        manager.getKovaniCurrentPlaybackVideoDate("sdk-1", QDateTime::fromMSecsSinceEpoch(end), 1);
        QSignalSpy moved(
            &Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineDate);
        timeline->sectionCallback({}, {}, {}); // on this thread the answer is handled at once
        // Accepts delivery during the call or later through the event loop.
        ASSERT_TRUE(moved.size() == 1 || moved.wait(2000));
        EXPECT_EQ(moved.takeFirst().at(0).value<VnInt64>(), at(0, 0));
        // An empty day leaves no playback start, so 0 is returned.
        EXPECT_EQ(manager.playbackStartTime(), 0);
    }
}

// A failed section request is told as a failure, never as an empty day; failed
// events leave the day's sections and say that the marks are missing.
TEST_F(PlaybackSdkManagerTest, FailedSectionsOrEventsAreToldAsSuch)
{
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    const SectionList day = { { 1, at(9, 0), at(9, 10) } };
    const struct {
        const char* what;
        pel::ITimeline::SectionReport report;
        bool failed;
        bool finished;
        bool marksFailed;
    } cases[] = {
        { "listed", { 0, true }, false, true, false },
        { "events unreadable", { 0, false }, false, true, true },
        { "sections refused", { 500, true }, true, false, false },
        { "no usable reply", { -1, true }, true, false, false },
    };
    // The manager is reused across cases, so a failed case also has to clear the one section the
    // previous case left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager.getKovaniCurrentPlaybackVideoDate("sdk-1", QDateTime::fromMSecsSinceEpoch(at(20, 0)), 1);
        QSignalSpy failed(&hub, &CSignalCtrlMsg::signalSectionListFailed);
        QSignalSpy finished(&hub, &CSignalCtrlMsg::signalGetSectionAndEventListFinish);
        QSignalSpy empty(&hub, &CSignalCtrlMsg::signal_zr_UIChangeTimelineDate);
        QSignalSpy marks(&hub, &CSignalCtrlMsg::signalEventMarksFailed);
        // Sections are given only when the report has no section error. A failed report always
        // comes with an empty list.
        timeline->sectionCallback(c.report.sectionsError ? SectionList() : day, {}, c.report);
        ASSERT_EQ(failed.size(), c.failed ? 1 : 0);
        if (c.failed) {
            // The failure carries the day's midnight at UTC+8, like the empty day's move.
            EXPECT_EQ(failed.at(0).at(0).value<VnInt64>(), at(0, 0));
        }
        EXPECT_EQ(finished.size(), c.finished ? 1 : 0);
        EXPECT_TRUE(empty.isEmpty()) << "never the empty day's move";
        // Unreadable events still finish the day's sections, but add signalEventMarksFailed.
        EXPECT_EQ(marks.size(), c.marksFailed ? 1 : 0);
        EXPECT_EQ(manager.getSections().size(), c.failed ? 0u : 1u);
    }
}

TEST_F(PlaybackSdkManagerTest, EventListAsksForThirtyWithTheCallersAlarmType)
{
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(at(8, 0));
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(at(9, 0));
    EXPECT_EQ(manager.getAlarmVedioEventList2("sdk-2", start, end, 17), 0);
    // Each event request asks for offset 0 and count 30. The plain variant sends alarm type 0,
    // while variant 2 passes the caller's type through.
    EXPECT_EQ(timeline->eventRequest, std::make_tuple(at(8, 0), at(9, 0), 0, 30, 17));
    EXPECT_EQ(manager.getAlarmVedioEventList("sdk-2", start, end), 0);
    EXPECT_EQ(timeline->eventRequest, std::make_tuple(at(8, 0), at(9, 0), 0, 30, 0)) << "every alarm type";
    QSignalSpy listed(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalEventListFinish);
    // The event answer is handed on as signalEventListFinish with the device id of the last
    // request.
    timeline->eventCallback(EventList(3));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).at(0).toString(), "sdk-2");

    PlaybackVedioSDKManager refused;
    // When the factory gives no timeline, the request returns -1 rather than 0.
    refused.setTimelineFactory([](const pel::_DevAuthInfo&) { return std::shared_ptr<pel::ITimeline>(); });
    EXPECT_EQ(refused.getAlarmVedioEventList2("sdk-2", start, end, 17), -1);
}

} // namespace
