/*
 * Counts lines per fixed window under a mutex; an injected clock drives time, otherwise a
 * QElapsedTimer started on the first reading gives milliseconds since then.
 */
#include "LogThrottle.h"

#include <QElapsedTimer>

#include <memory>
#include <utility>

LogThrottle::LogThrottle(int linesPerWindow, qint64 windowMs, Clock clock)
    : m_linesPerWindow(linesPerWindow)
    , m_windowMs(windowMs)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        // Shared ownership lets copies of the clock keep one start time.
        m_clock = [timer = std::make_shared<QElapsedTimer>()] {
            if (!timer->isValid())
                timer->start();
            return timer->elapsed();
        };
    }
}

bool LogThrottle::allow(int* heldBack)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock();
    // Example, 2 lines per 1000 ms: calls at 0, 10 and 20 pass, pass and are held; a call at 1000
    // opens a new window, passes and reports 1 held back.
    if (m_windowStart < 0 || now - m_windowStart >= m_windowMs) {
        m_windowStart = now;
        m_passed = 0;
    }
    if (m_passed >= m_linesPerWindow) {
        ++m_heldBack;
        return false;
    }
    ++m_passed;
    if (heldBack)
        *heldBack = m_heldBack;
    // The held-back count resets only when a line passes.
    m_heldBack = 0;
    return true;
}
