// The strip's arithmetic: where ticks, the centre line and bars fall, how far
// a drag moves the time, and how a time is kept on the shown day.
#include "playback/TimelineRuler.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kMinute = 60000;
// 2024-05-02 10:05:00 at UTC+8: five minutes after a ten-minute tick.
const qint64 kTickTime = QDateTime(QDate(2024, 5, 2), QTime(10, 0), Qt::OffsetFromUTC, 28800).toMSecsSinceEpoch();
const qint64 kCentre = kTickTime + 5 * kMinute;

TEST(TimelineRuler, WorkedExampleAtWidth1000)
{
    // At width 1000 the ruler takes 846 px, twelve ticks of 10 minutes, so one pixel is about
    // 8510.6 ms; 15 minutes is 105.75 px, truncated to 105, so 436 + 105 = 541.
    const TimelineRuler ruler(1000, 10, kCentre);
    EXPECT_EQ(ruler.rulerWidth(), 846);
    EXPECT_EQ(ruler.centreX(), 436);
    EXPECT_EQ(ruler.xOf(kCentre), 436);
    EXPECT_EQ(ruler.xOf(kCentre + 15 * kMinute), 541) << "a section 15 minutes after the centre";

    // Ticks fall every 70.5 px; tick 5 is 10:00, 35 px left of the centre because 5 minutes is
    // about 35.25 px.
    const int expectedX[] = { 49, 119, 190, 260, 331, 401, 471, 542, 612, 683, 753, 824 };
    const QVector<TimelineRuler::Tick> ticks = ruler.ticks();
    ASSERT_EQ(ticks.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ticks[i].x, expectedX[i]) << i;
        EXPECT_EQ(ticks[i].time, kTickTime + (i - 5) * 10 * kMinute) << i;
    }
}

TEST(TimelineRuler, SpanTableWithNearestSpanOutsideIt)
{
    // Indices -1 and 5 lie outside the table and take the nearest end's span.
    const int expected[] = { 5, 5, 10, 30, 60, 120, 120 };
    for (int index = -1; index <= 5; ++index)
        EXPECT_EQ(TimelineRuler::minutesPerTick(index), expected[index + 1]) << index;
}

TEST(TimelineRuler, BarsAreClippedToTheBarArea)
{
    // Width 1000: bars live strictly between x = 55 and x = 761.
    const TimelineRuler ruler(1000, 10, kCentre);
    const qint64 perPixel = 10 * kMinute * 12 / 846 + 1; // a little over one pixel of time
    struct Case {
        const char* what;
        qint64 start;
        qint64 end;
        bool shown;
        int x0;
        int x1;
    };
    // Time that maps to about x 55, 381 px left of the centre, where bars stop on the left.
    const qint64 leftEdge = kCentre - (436 - 55) * perPixel;
    const Case cases[] = {
        { "inside", kCentre, kCentre + 15 * kMinute, true, 436, 541 },
        { "ends at the left limit", leftEdge - 50 * perPixel, leftEdge, false, 0, 0 },
        { "across the left limit", leftEdge - 50 * perPixel, kCentre, true, 56, 436 },
        { "starts at the right limit", kCentre + 2765958, kCentre + 70 * kMinute, false, 0, 0 },
        { "a pixel before the right limit", kCentre + 2765958 - 8511, kCentre + 70 * kMinute, true, 760, 760 },
        { "across the right limit", kCentre, kCentre + 70 * kMinute, true, 436, 760 },
        { "across both", kCentre - 80 * kMinute, kCentre + 80 * kMinute, true, 56, 760 },
    };
    for (const Case& c : cases) {
        int x0 = -1;
        int x1 = -1;
        // The ASSERT halts the loop on a wrong visibility; the x range is compared only for shown
        // bars.
        ASSERT_EQ(ruler.barSpan(c.start, c.end, &x0, &x1), c.shown)
            << c.what << " " << ruler.xOf(c.start) << ".." << ruler.xOf(c.end);
        if (c.shown) {
            EXPECT_EQ(x0, c.x0) << c.what;
            EXPECT_EQ(x1, c.x1) << c.what;
        }
    }
}

TEST(TimelineRuler, DragMovesTheTimeByWholePixelSteps)
{
    const TimelineRuler ruler(1000, 10, kCentre);
    // The delta is the pixel move times 720000 over the ruler width, truncated, then times minutes
    // per tick: 100 * 720000 / 846 = 85106, times 10 = 851060.
    EXPECT_EQ(ruler.dragDelta(436, 336), 851060) << "100 px to the left is later";
    EXPECT_EQ(ruler.dragDelta(336, 436), -851060);
    EXPECT_EQ(ruler.dragDelta(436, 436), 0);
    // Truncation happens before the scale, so 120 minutes a tick gives exactly twelve times the
    // 10-minute delta.
    EXPECT_EQ(TimelineRuler(1000, 120, kCentre).dragDelta(436, 336), 851060 * 12);
    // X is kept between 13 and 13 + 846 = 859.
    EXPECT_EQ(ruler.clampX(0), 13);
    EXPECT_EQ(ruler.clampX(900), 859);
    EXPECT_EQ(ruler.clampX(500), 500);
}

TEST(TimelineRuler, TooNarrowAStripHasNoRulerAndDragsNothing)
{
    // With no ruler the clamp still floors at 13.
    for (int width : { 154, 100, 0 }) {
        const TimelineRuler ruler(width, 10, kCentre);
        EXPECT_FALSE(ruler.hasRuler()) << width;
        EXPECT_EQ(ruler.dragDelta(100, 0), 0) << width;
        EXPECT_EQ(ruler.clampX(50), 13) << width;
    }
    // Width 155 leaves a one-pixel ruler.
    EXPECT_TRUE(TimelineRuler(155, 10, kCentre).hasRuler());
}

TEST(TimelineRuler, TimesAreKeptOnTheShownDayAtItsOffset)
{
    // 10:00 minus ten hours.
    const qint64 midnight = kTickTime - 10 * 60 * kMinute; // 00:00 at UTC+8
    const qint64 day = TimelineRuler::dayOf(kCentre, 8);
    EXPECT_EQ(TimelineRuler::dayOf(midnight, 8), day);
    EXPECT_EQ(TimelineRuler::dayOf(midnight - 1, 8), day - 1);
    EXPECT_EQ(TimelineRuler::startOfDay(kCentre, 8), midnight);
    // At offset 0 the day starts at 00:00 UTC, eight hours after midnight at UTC+8.
    EXPECT_EQ(TimelineRuler::startOfDay(kCentre, 0), midnight + 8 * 60 * kMinute) << "UTC's day began at 08:00 +8";

    EXPECT_EQ(TimelineRuler::keepOnDay(kCentre, kCentre, day, 8), kCentre);
    // Times before the shown day move to its midnight; times after it move to one millisecond
    // before the next midnight.
    EXPECT_EQ(TimelineRuler::keepOnDay(midnight - 5 * kMinute, kCentre, day, 8), midnight);
    const qint64 nextMidnight = midnight + TimelineRuler::kDayMs;
    EXPECT_EQ(TimelineRuler::keepOnDay(nextMidnight + 5 * kMinute, kCentre, day, 8), nextMidnight - 1);
}

} // namespace
