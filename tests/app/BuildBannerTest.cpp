/*
 * Checks that BuildBanner turns the compiler's date and time texts into an ISO date, two blanks,
 * the time, two blanks and "version: " followed by the client version, for a padded day and
 * midnight.
 */
#include "app/BuildBanner.h"
#include "foundation/ClientVersion.h"

#include <gtest/gtest.h>

TEST(BuildBanner, DateTimeAndVersionWithTwoBlanksBetween)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Nov 22 2022", "07:23:35", "2022-11-22  07:23:35  version: " },
        // The compiler pads a one-digit day with a blank.
        { "Nov  2 2022", "23:59:01", "2022-11-02  23:59:01  version: " },
        { "Jan 31 2026", "00:00:00", "2026-01-31  00:00:00  version: " },
    };
    const QString version = QString::fromLatin1(vn::kClientVersion);
    for (const auto& [date, time, expected] : cases)
        EXPECT_EQ(BuildBanner(date, time, version), QString::fromLatin1(expected) + version) << date;
}
