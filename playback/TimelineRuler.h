#pragma once

#include <QVector>
#include <QtGlobal>

// The arithmetic of the timeline strip for one width, zoom and centre time:
// where a time lies, where the ticks fall, how far a drag moves the time and
// which day a time belongs to. All integer, every division truncating.
class TimelineRuler {
public:
    // The ruler always shows this many tick intervals.
    static constexpr int kTicks = 12;
    // The bar area lies between the back button and the right-hand button group.
    static constexpr int kBarLeft = 55;
    static constexpr int kRightGroup = 239;
    static constexpr int kBarHeight = 42;
    static constexpr int kRulerLeft = 13;
    static constexpr qint64 kDayMs = 86400000;
    static constexpr qint64 kHourMs = 3600000;

    struct Tick {
        int x;
        qint64 time;
    };

    TimelineRuler(int width, int minutesPerTick, qint64 centreTime);

    // The minutes per tick of the span indexes 0..4; the nearest span for any other index.
    static int minutesPerTick(int spanIndex);

    // W: zero or less when the strip is too narrow for a ruler.
    int rulerWidth() const { return m_width - 154; }
    bool hasRuler() const { return rulerWidth() > 0; }
    int centreX() const { return rulerWidth() / 2 + kRulerLeft; }
    int barRight() const { return m_width - kRightGroup; }
    qint64 spanMs() const { return qint64(m_minutes) * 60000; }

    int xOf(qint64 time) const;
    // The twelve ticks around the centre, on whole multiples of the span from the epoch.
    QVector<Tick> ticks() const;
    // The bar of a record clipped to the bar area; false when none of it shows.
    bool barSpan(qint64 start, qint64 end, int* x0, int* x1) const;
    // Pointer x kept over the ruler.
    int clampX(int x) const;
    // How much later the time gets when the pointer moves from pressX to x (left is later).
    qint64 dragDelta(int pressX, int x) const;

    // Day index and day start of a time at a whole-hour UTC offset.
    static qint64 dayOf(qint64 time, int offsetHours);
    static qint64 startOfDay(qint64 time, int offsetHours);
    // A time kept on the shown day: the start of the day of `current` when it falls
    // before it, the last millisecond of that day when it falls after it.
    static qint64 keepOnDay(qint64 time, qint64 current, qint64 shownDay, int offsetHours);

private:
    int m_width;
    int m_minutes;
    qint64 m_centreTime;
};
