/*
 * Turns times into strip x positions and drags back into time: the ruler is the strip width less
 * 154 px and always spans twelve tick intervals around the centre time. The day helpers shift a
 * time by a whole-hour offset before dividing by a day.
 */
#include "TimelineRuler.h"

#include <algorithm>

namespace {

constexpr int kMinutesPerTick[] = { 5, 10, 30, 60, 120 };
constexpr qint64 kTickUnitMs = 720000; // 12 intervals of a minute, per pixel of ruler

} // namespace

TimelineRuler::TimelineRuler(int width, int minutesPerTick, qint64 centreTime)
    : m_width(width)
    , m_minutes(minutesPerTick)
    , m_centreTime(centreTime)
{
}

int TimelineRuler::minutesPerTick(int spanIndex)
{
    return kMinutesPerTick[std::clamp(spanIndex, 0, 4)];
}

int TimelineRuler::xOf(qint64 time) const
{
    // At width 634 (ruler 480, centre x 253) and 10 minutes a tick, a time 30 minutes after the
    // centre lands at 253 + 1800000 * 480 / 7200000 = 373.
    return int(centreX() + (time - m_centreTime) * rulerWidth() / (kTickUnitMs * m_minutes));
}

QVector<TimelineRuler::Tick> TimelineRuler::ticks() const
{
    const qint64 span = spanMs();
    const qint64 rem = m_centreTime % span;
    const int base = int(centreX() - (rem * rulerWidth() / kTicks) / span);
    QVector<Tick> result;
    for (int i = -5; i <= 6; ++i)
        result.append({ i * rulerWidth() / kTicks + base, m_centreTime - rem + i * span });
    return result;
}

bool TimelineRuler::barSpan(qint64 start, qint64 end, int* x0, int* x1) const
{
    int left = xOf(start);
    if (left >= barRight())
        return false;
    int right = xOf(end);
    if (right <= kBarLeft)
        return false;
    if (left <= kBarLeft)
        left = kBarLeft + 1;
    if (right >= barRight())
        right = barRight() - 1;
    *x0 = left;
    *x1 = right;
    return true;
}

int TimelineRuler::clampX(int x) const
{
    // The max keeps the upper bound at or above the lower one when the ruler has no width, as
    // std::clamp requires.
    return std::clamp(x, kRulerLeft, std::max(kRulerLeft, rulerWidth() + kRulerLeft));
}

qint64 TimelineRuler::dragDelta(int pressX, int x) const
{
    if (!hasRuler())
        return 0;
    // At ruler 480 and 10 minutes, a 10 px move left gives (10 * 720000 / 480) * 10 = 150000 ms
    // later.
    return (qint64(pressX - x) * kTickUnitMs / rulerWidth()) * m_minutes;
}

qint64 TimelineRuler::dayOf(qint64 time, int offsetHours)
{
    return (time + offsetHours * kHourMs) / kDayMs;
}

qint64 TimelineRuler::startOfDay(qint64 time, int offsetHours)
{
    return time - (time + offsetHours * kHourMs) % kDayMs;
}

qint64 TimelineRuler::keepOnDay(qint64 time, qint64 current, qint64 shownDay, int offsetHours)
{
    const qint64 day = dayOf(time, offsetHours);
    if (day < shownDay)
        return startOfDay(current, offsetHours);
    if (day > shownDay)
        return startOfDay(time, offsetHours) - 1;
    return time;
}
