#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>

// How often the web pages' requests for a fresh token are answered: at most
// kAnswers within any kWindowMs. A page that asks again after every reload
// (its reloaded address still carrying a token the cloud calls expired)
// would otherwise keep the client refreshing and reloading without end.
class TokenRefreshBudget {
public:
    static constexpr int kAnswers = 3;
    static constexpr qint64 kWindowMs = 60000;

    // nowMs: a clock that never goes back; by default the process's steady one.
    explicit TokenRefreshBudget(std::function<qint64()> nowMs = {});

    // Whether this request is answered; an answered one counts against the budget.
    bool take();

private:
    std::function<qint64()> m_now;
    std::deque<qint64> m_answered;
};
