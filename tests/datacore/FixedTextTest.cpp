/*
 * Checks that WriteFixedText fits a string into a fixed char field as UTF-8, keeping one byte for
 * the terminator and never splitting a multi-byte character, and that ReadFixedText reads it back.
 * Each CutCase holds a label, an input and the text expected back. The parameterized test writes
 * each case into a 108-byte field and compares what comes back.
 */
#include "provider/database/FixedText.h"

#include <cstring>
#include <ostream>

#include <gtest/gtest.h>

namespace {

struct CutCase {
    const char* label;
    QString text;
    QString expected;
    // PrintTo makes gtest print only the label in failure messages and test names.
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.label; }
};

class FixedTextCut : public ::testing::TestWithParam<CutCase> { };

TEST_P(FixedTextCut, StaysWholeOrCutsOnACharacterBoundary)
{
    const CutCase& c = GetParam();
    char field[108];
    // The field starts filled with 'x', so any byte the write leaves untouched after the
    // terminator shows up as non-zero.
    std::memset(field, 'x', sizeof field);
    vn::WriteFixedText(field, c.text);
    const QString back = vn::ReadFixedText(field);
    EXPECT_EQ(back, c.expected) << c.label;
    EXPECT_LE(std::strlen(field), 107u) << c.label;
    // The remainder is zero-filled so no stale bytes leak into the row.
    for (std::size_t i = std::strlen(field); i < sizeof field; ++i)
        ASSERT_EQ(field[i], 0) << c.label << " at " << i;
}

const QString k35Han = QString(35, QChar(0x6444)); // 105 bytes of UTF-8
// 36 three-byte characters need 108 bytes, one more than the 107 usable, so the whole last
// character is dropped and 35 come back.
const QString k36Han = QString(36, QChar(0x6444)); // 108 bytes
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes

INSTANTIATE_TEST_SUITE_P(Fields, FixedTextCut,
    ::testing::Values(CutCase { "empty", QString(), QString() },
        CutCase { "ascii", QStringLiteral("Front door"), QStringLiteral("Front door") },
        CutCase { "exactly_107_bytes", k35Han + QStringLiteral("ab"), k35Han + QStringLiteral("ab") },
        CutCase { "three_byte_char_over_the_edge", k36Han, k35Han },
        CutCase { "ascii_over_the_edge", QString(120, QLatin1Char('a')), QString(107, QLatin1Char('a')) },
        CutCase {
            "four_byte_char_over_the_edge", QString(105, QLatin1Char('a')) + kEmoji, QString(105, QLatin1Char('a')) }),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.label); });

TEST(FixedText, ReadStopsAtTheFieldEndWithoutATerminator)
{
    // With no terminator, the read is bounded by the array size and returns all four characters.
    const char field[4] = { 'a', 'b', 'c', 'd' };
    EXPECT_EQ(vn::ReadFixedText(field), QStringLiteral("abcd"));
}

} // namespace
