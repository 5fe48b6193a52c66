#include "provider/logbase/LogBase.h"
#include "provider/logbase/Md5.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using vntest::LogCapture;

class DeviceProbe {
public:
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
    EXPECT_EQ(capture.text(),
        " VnDataCore {anonymous}::DeviceProbe::connectDevice device 摄像机-01 online=true\n"
        " Dud {anonymous}::freeFunction plain\n");
}

TEST(LogLine, LevelThresholdDropsLowerLines)
{
    LogCapture capture;
    SetLogLevel(4);
    DeviceProbe().connectDevice(QStringLiteral("x"));
    DeviceProbe().failHard();
    EXPECT_EQ(capture.text(), " VnDataCore {anonymous}::DeviceProbe::failHard failed with 7\n");
}

TEST(LogLine, QualifiedFunctionNameFromPrettyNames)
{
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
    EXPECT_EQ(Base::MD5("").toString(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Base::MD5("abc").toString(), "900150983cd24fb0d6963f7d28e17f72");
}
