/*
 * Checks in one table that MapPlayerError turns each player error code into the status and detail
 * code a cell shows. Code 0 is the only one mapped to playing (detail 512). Codes 1 to 11 each get
 * their own error detail. Code 12, negative codes and unlisted codes such as 512 and 60018 all
 * fall to 537.
 */
#include "media/PlayAppCode.h"

#include <gtest/gtest.h>

TEST(PlayAppCode, PlayerErrorsMapToTheCellsStatusAndCode)
{
    struct Case {
        int error;
        PLAY_STATUS_E status;
        int detail;
    };
    const Case cases[] = {
        { 0, PLAY_STATUS_PLAYING, 512 },
        { 1, PLAY_STATUS_ERROR, 516 },
        { 2, PLAY_STATUS_ERROR, 528 },
        { 3, PLAY_STATUS_ERROR, 529 },
        { 4, PLAY_STATUS_ERROR, 530 },
        { 5, PLAY_STATUS_ERROR, 518 },
        { 6, PLAY_STATUS_ERROR, 520 },
        { 7, PLAY_STATUS_ERROR, 531 },
        { 8, PLAY_STATUS_ERROR, 523 },
        { 9, PLAY_STATUS_ERROR, 521 },
        { 10, PLAY_STATUS_ERROR, 544 },
        { 11, PLAY_STATUS_ERROR, 545 },
        { 12, PLAY_STATUS_ERROR, 537 },
        { -1, PLAY_STATUS_ERROR, 537 },
        { 28681, PLAY_STATUS_ERROR, 536 },
        { 60017, PLAY_STATUS_ERROR, 513 },
        { 60018, PLAY_STATUS_ERROR, 537 },
        { 512, PLAY_STATUS_ERROR, 537 },
    };
    // SCOPED_TRACE names the failing input code in each expectation's message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const PlayStatusReport report = MapPlayerError(c.error);
        EXPECT_EQ(report.status, c.status);
        EXPECT_EQ(report.detail, c.detail);
    }
}
