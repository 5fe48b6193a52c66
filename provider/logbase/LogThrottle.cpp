#include "LogThrottle.h"

#include <chrono>
#include <utility>

LogThrottle::LogThrottle(int linesPerWindow, std::int64_t windowMs, Clock clock)
    : m_linesPerWindow(linesPerWindow)
    , m_windowMs(windowMs)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
            return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        };
    }
}

bool LogThrottle::allow(int* heldBack)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::int64_t now = m_clock();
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
    m_heldBack = 0;
    return true;
}
