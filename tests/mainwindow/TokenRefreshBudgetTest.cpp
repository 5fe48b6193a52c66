// How often the pages' requests for a fresh token are answered.
#include "mainwindow/TokenRefreshBudget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TokenRefreshBudget, AnswersAFewRequestsPerWindowAndMoreOnceTheOldestHasAged)
{
    qint64 now = 0;
    TokenRefreshBudget budget([&now] { return now; });
    const struct {
        qint64 at;
        bool answered;
    } steps[] = {
        { 0, true }, { 10, true }, { 20, true }, // a page asking after each reload
        { 30, false }, { 59999, false }, // refused, and a refused request does not count
        { 60000, true }, // the first answer has aged out
        { 60005, false },
        { 60010, true }, { 60020, true }, { 60021, false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        now = step.at;
        EXPECT_EQ(budget.take(), step.answered);
    }
}

} // namespace
