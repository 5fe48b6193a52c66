// Start-up of the media core when the provider's libraries refuse to start,
// and the update library's checks of the application's identity.
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/update/IUpdate.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(VnCoreStartTest, RefusedLibrariesGiveOneLineWithAllFiveCodes)
{
    VnLocalConfig& config = Base::CSingleton<VnLocalConfig>::Instance();
    config.SetValue("sdkAppId", "");
    config.SetValue("sdkAppKey", "");
    vntest::LogCapture log;

    Base::CSingleton<VnCore>::Instance().Initialize();

    const QString text = QString::fromStdString(log.text());
    const QRegularExpression line("IThirdUserApi ret is (-?\\d+), IMediaPlayer ret is (-?\\d+), IMessage ret is "
                                  "(-?\\d+), IUpdate ret is (-?\\d+) , DeviceCenter ret is (-?\\d+)");
    EXPECT_EQ(text.count(line), 1) << log.text();
    const QRegularExpressionMatch match = line.match(text);
    ASSERT_TRUE(match.hasMatch());
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(match.captured(i).toInt(), 0) << i;
    EXPECT_NE(Base::CSingleton<VnCore>::Instance().getVideoManager(15), nullptr); // start-up went on
}

TEST(UpdateInitTest, AcceptsOnlyAWellFormedIdentity)
{
    struct Case {
        const char* appId;
        const char* appKey;
        int result;
    };
    const Case cases[] = {
        { "0d3c1a2b-7e5", "DevAppKey0000000000x", 0 },
        { "0D3C1A2B-7E5", "abcdefghij0123456789", 0 },
        { "", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e5", "", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b7e5", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2g-7e5", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e55", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e5", "DevAppKey000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e5", "DevAppKey00000000-0x", pel::SDK_CODE_PARAM_ERROR },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pel::IUpdate::Init(c.appId, c.appKey, "/etc/"), c.result) << c.appId << " " << c.appKey;

    ASSERT_EQ(pel::IUpdate::Init("aaaaaaaa-bbb", "K0000000000000000000", "/conf/"), 0);
    EXPECT_EQ(pel::IUpdate::Init("bad", "bad", "/other/"), pel::SDK_CODE_PARAM_ERROR);
    EXPECT_EQ(pel::IUpdate::AppId(), "aaaaaaaa-bbb"); // a refused call keeps the earlier identity
    EXPECT_EQ(pel::IUpdate::ConfDir(), "/conf/");
}

} // namespace
