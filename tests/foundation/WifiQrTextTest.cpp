/*
 * Tests the Wi-Fi QR text builder: the scrambler shifts printable characters, leaves blanks and
 * line ends alone and appends a marker for its step; the built text frames name, scrambled
 * password, flag and language before one last scramble; and calls without fixed steps vary.
 */
#include "foundation/WifiQrText.h"

#include <gtest/gtest.h>

#include <set>

TEST(WifiQrText, ScramblerMovesPrintableCharactersAndAppendsItsStep)
{
    struct Case {
        std::string text;
        int step;
        std::string scrambled;
    };
    const Case cases[] = {
        { "ab", 1, "eg\"" },         // 97+4+0, 98+4+1, then 33+1
        { "~", 5, "\"&" },           // 126+1 passes 126 and wraps to 34
        { " a\n", 2, " l\n#" },     // blanks and line ends stay; 97+9+1*2
        { "", 7, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrambleWifiText(c.text, c.step), c.scrambled) << c.text;
}

TEST(WifiQrText, TextFramesNameScrambledPasswordFlagAndLanguage)
{
    const std::string inner = "o1\nrvms_lan\n\nhome net\n" + ScrambleWifiText("pass word", 3) + "\n0en_US\n";
    // The last two arguments are the password's step and the whole text's step.
    EXPECT_EQ(BuildWifiQrTextWithSteps("home net", "pass word", 1, 0, 0, 3, 9), ScrambleWifiText(inner, 9));

    // A language index of 42 falls back to zh_CN, and the flag argument 1 shows as the digit
    // before it.
    const std::string unknownLanguage = "o1\nrvms_lan\n\nx\n" + ScrambleWifiText("12345678", 4) + "\n1zh_CN\n";
    EXPECT_EQ(BuildWifiQrTextWithSteps("x", "12345678", 42, 1, 0, 4, 4), ScrambleWifiText(unknownLanguage, 4));
}

TEST(WifiQrText, CallsWithTheSameInputDiffer)
{
    std::set<std::string> texts;
    // With no steps given, twenty calls must yield at least two different texts.
    for (int i = 0; i < 20; ++i)
        texts.insert(BuildWifiQrText("home", "12345678", 0, 0, 0));
    EXPECT_GT(texts.size(), 1u);
}
