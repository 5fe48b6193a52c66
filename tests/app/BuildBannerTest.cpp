#include "app/BuildBanner.h"

#include <gtest/gtest.h>

TEST(BuildBanner, DateTimeAndVersionWithTwoBlanksBetween)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Nov 22 2022", "07:23:35", "2022-11-22  07:23:35  version: 1.0.7"},
        // The compiler pads a one-digit day with a blank.
        {"Nov  2 2022", "23:59:01", "2022-11-02  23:59:01  version: 1.0.7"},
        {"Jan 31 2026", "00:00:00", "2026-01-31  00:00:00  version: 1.0.7"},
    };
    for (const auto& [date, time, expected] : cases)
        EXPECT_EQ(BuildBanner(date, time, ClientVersion()).toStdString(), expected) << date;
}
