// A flood of alike log lines is cut to a few per window, and what was held
// back is told with the next line that passes.
#include "provider/logbase/LogThrottle.h"

#include <gtest/gtest.h>

TEST(LogThrottle, AFewLinesPassEachWindowAndTheNextOneCountsTheRest)
{
    qint64 now = 1000;
    LogThrottle throttle(3, 1000, [&now] { return now; });
    int heldBack = -1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(throttle.allow(&heldBack));
        EXPECT_EQ(heldBack, 0);
    }
    for (int i = 0; i < 500; ++i)
        EXPECT_FALSE(throttle.allow(&heldBack));
    now += 999;
    EXPECT_FALSE(throttle.allow(&heldBack)) << "still the same window";
    now += 1;
    EXPECT_TRUE(throttle.allow(&heldBack));
    EXPECT_EQ(heldBack, 501);
    EXPECT_TRUE(throttle.allow(&heldBack));
    EXPECT_EQ(heldBack, 0) << "told once";
}
