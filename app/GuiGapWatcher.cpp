/*
 * Ticks a precise 5 ms timer and keeps the longest interval between two ticks; restart clears it,
 * and longestGapMs adds the gap still running.
 */
#include "GuiGapWatcher.h"

#include <algorithm>

GuiGapWatcher::GuiGapWatcher(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(5);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
}

void GuiGapWatcher::restart()
{
    m_longest = 0;
    m_sinceTick.start();
    m_timer.start();
}

qint64 GuiGapWatcher::longestGapMs() const
{
    // A stall still under way counts too.
    return isWatching() ? std::max(m_longest, m_sinceTick.elapsed()) : 0;
}
