/*
 * Checks the logging macros and helpers. A captured line carries a leading space, the tag, the
 * enclosing function's qualified name and then the formatted message. The tests also cover the
 * level threshold, the formatting of values of many kinds, the fuller line written to the log
 * file, and the name, secret-masking and MD5 helpers on their own. Each test reads what was logged
 * through a LogCapture's text(). DeviceProbe and freeFunction give the macros a member function
 * and a free function inside the anonymous namespace to name.
 */
#include "provider/logbase/LogBase.h"
#include "provider/logbase/Md5.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using vntest::LogCapture;

class DeviceProbe {
public:
    // A bool value is written as the word true.
    void connectDevice(const QString& id) { VN_LOG_INFO("VnDataCore", "device {} online={}", id, true); }
    void failHard() { VN_LOG_ERROR("VnDataCore", "failed with {}", 7); }
};

void freeFunction()
{
    VN_LOG_INFO("Dud", "plain");
}

} // namespace

TEST(LogLine, StartsWithTagAndQualifiedFunctionName)
{
    LogCapture capture;
    DeviceProbe().connectDevice(QStringLiteral("摄像机-01"));
    freeFunction();
    // The anonymous namespace appears as {anonymous} in the qualified name.
    EXPECT_EQ(capture.text(),
        " VnDataCore {anonymous}::DeviceProbe::connectDevice device 摄像机-01 online=true\n"
        " Dud {anonymous}::freeFunction plain\n");
}

TEST(LogLine, LevelThresholdDropsLowerLines)
{
    LogCapture capture;
    // At level 4 the info line is dropped and the error line is kept.
    SetLogLevel(4);
    DeviceProbe().connectDevice(QStringLiteral("x"));
    DeviceProbe().failHard();
    EXPECT_EQ(capture.text(), " VnDataCore {anonymous}::DeviceProbe::failHard failed with 7\n");
}

// The values are formatted inside the logging library; each keeps its kind and its field's spec
// (a Chinese character takes two columns).
TEST(LogLine, ValuesKeepTheirKindAndFieldSpecs)
{
    enum Plain { First, Second };
    LogCapture capture;
    // The made-up pointer is only printed, as 0x1f, and never read.
    const int* pointer = reinterpret_cast<const int*>(0x1f);
    // "{:>6}" pads two characters of two columns each to six columns with two spaces; 2.0/3 at .2f
    // gives 0.67, and 0.1f prints as the shortest text, 0.1.
    VN_LOG_INFO("T", "[{:>6}] [{:<4}] [{:x}] [{:.2f}] [{}] [{}]", QStringLiteral("摄像"), std::string("ab"), 255,
        2.0 / 3, 0.1f, QByteArray("bytes"));
    // The full unsigned 64-bit value is printed, a char as its character, false as a word and an
    // unscoped enum as its number, 1.
    VN_LOG_INFO("T", "{} {} {} {} {} {} {}", -3LL, 18446744073709551615ULL, 'c', false, Second, std::string_view("sv"),
        static_cast<const void*>(pointer));
    // Two placeholders with only one value.
    VN_LOG_INFO("T", "{} and {}", "only one");
    const std::string text = capture.text();
    EXPECT_NE(text.find("[  摄像] [ab  ] [ff] [0.67] [0.1] [bytes]\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" -3 18446744073709551615 c false 1 sv 0x1f\n"), std::string::npos) << text;
    // A format its values do not fill still leaves a line that says what was meant.
    EXPECT_NE(text.find("{} and {}"), std::string::npos) << text;
}

TEST(LogLine, EnumerationsLogTheirValueWhateverTheirUnderlyingType)
{
    enum Wide : unsigned long long { Top = 18446744073709551615ULL, High = 9223372036854775808ULL };
    // The lowest value is written as -9223372036854775807 - 1 because 9223372036854775808 does not
    // fit a long long literal.
    enum Negative : long long { Lowest = -9223372036854775807LL - 1 };
    // An unsigned char enum must print 255, not a character.
    enum Small : unsigned char { Full = 255 };
    LogCapture capture;
    VN_LOG_INFO("T", "{} {} {} {}", Top, High, Lowest, Full);
    // Inside a TEST, the qualified name is the generated test class's TestBody.
    EXPECT_EQ(capture.text(),
        " T LogLine_EnumerationsLogTheirValueWhateverTheirUnderlyingType_Test::TestBody 18446744073709551615 "
        "9223372036854775808 -9223372036854775808 255\n");
}

TEST(LogLine, ValuesOfDroppedLinesAreNotEvaluated)
{
    LogCapture capture;
    // At level 3 info is dropped and warn is kept.
    SetLogLevel(3);
    int evaluated = 0;
    // The dropped line must not evaluate its value, which is why evaluated ends at 1.
    VN_LOG_INFO("T", "{}", ++evaluated);
    VN_LOG_WARN("T", "{}", ++evaluated);
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(capture.text(), " T LogLine_ValuesOfDroppedLinesAreNotEvaluated_Test::TestBody 1\n");
}

TEST(LogLine, FileLinesCarryTimeThreadAndLevel)
{
    LogCapture capture;
    VN_LOG_WARN("Dud", "marker {}", 42);
    // Flushing puts the warning in the file before it is read.
    Base::FlushLog();
    QFile file(Base::ActiveLogFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Base::ActiveLogFile().toStdString();
    const QString last = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\n')).last();
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral(
            R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[\d+\] \[warning\] Dud LogLine_FileLinesCarryTimeThreadAndLevel_Test::TestBody marker 42$)"))
                    .match(last)
                    .hasMatch())
        << last.toStdString();
}

TEST(LogLine, QualifiedFunctionNameFromPrettyNames)
{
    // Return types, parameter lists, const, "[with ...]" notes and lambda suffixes are all
    // stripped.
    const std::pair<const char*, const char*> cases[] = {
        { "int main(int, char**)", "main" },
        { "void VnApplication::LoadLogConfig()", "VnApplication::LoadLogConfig" },
        { "static T& Base::CSingleton<T>::Instance() [with T = VnCore]", "Base::CSingleton<T>::Instance" },
        { "std::map<int, QString> Foo::bar(int) const", "Foo::bar" },
        { "const QString& ZRHttpData::token() const", "ZRHttpData::token" },
        { "VnApplication::InitializeConnect()::<lambda()>", "VnApplication::InitializeConnect" },
    };
    for (const auto& [pretty, expected] : cases)
        EXPECT_EQ(Base::QualifiedFunctionName(pretty), expected) << pretty;
}

TEST(LogLine, LongSecretsKeepFourCharactersShortOnesNone)
{
    // Over eight characters keeps the first four and adds ***; eight or fewer become ***; an empty
    // string stays empty; a QString counts characters, not bytes.
    EXPECT_EQ(Base::MaskSecret(std::string("abcdef123456")), "abcd***");
    EXPECT_EQ(Base::MaskSecret(std::string("482913")), "***") << "an SMS code is hidden whole";
    EXPECT_EQ(Base::MaskSecret(std::string("12345678")), "***");
    EXPECT_EQ(Base::MaskSecret(std::string("123456789")), "1234***");
    EXPECT_EQ(Base::MaskSecret(std::string()), "");
    EXPECT_EQ(Base::MaskSecret(QStringLiteral("482913")), QStringLiteral("***"));
    EXPECT_EQ(Base::MaskSecret(QStringLiteral("令牌令牌令牌令牌令牌")), QStringLiteral("令牌令牌***"));
}

TEST(Md5, KnownDigestsInLowerHex)
{
    // Digests come out as 32 lowercase hex digits.
    EXPECT_EQ(Base::MD5("").toString(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Base::MD5("abc").toString(), "900150983cd24fb0d6963f7d28e17f72");
}
