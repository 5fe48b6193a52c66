/*
 * A sliding-window rate limit. take() drops answer times that are at least kWindowMs old, then
 * grants the request and records its time if fewer than kAnswers remain.
 */
#include "TokenRefreshBudget.h"

#include <QElapsedTimer>

TokenRefreshBudget::TokenRefreshBudget(std::function<qint64()> nowMs)
    : m_now(std::move(nowMs))
{
    if (!m_now) {
        QElapsedTimer started;
        started.start();
        // The default clock starts at construction, so the times count from when the budget was
        // made.
        m_now = [started] { return started.elapsed(); };
    }
}

bool TokenRefreshBudget::take()
{
    const qint64 now = m_now();
    // For example, with answers at 0, 10 and 20 seconds, a request at 59 seconds is refused. One
    // at 60 seconds drops the answer from 0 and is granted.
    while (!m_answered.empty() && now - m_answered.front() >= kWindowMs)
        m_answered.pop_front();
    if (int(m_answered.size()) >= kAnswers)
        return false;
    m_answered.push_back(now);
    return true;
}
