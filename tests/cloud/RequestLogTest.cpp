// Log lines of the request core never carry secrets in the clear.
#include "DemoCloudTest.h"

#include "cloud/LogMask.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "foundation/ZRTools.h"
#include "tests/support/LogCapture.h"

namespace {

using RequestLogTest = DemoCloudTest;

TEST_F(RequestLogTest, TokensSecretAndPasswordsAreMasked)
{
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const QString oldToken = login.token();
    const QString secret = ZRTools::GetSignSecret();
    const QString password = QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99");
    const QString smsCode = QStringLiteral("482913");
    ASSERT_TRUE(cloud().queueReply(
        QJsonObject { { QStringLiteral("path"), api(QStringLiteral("test/login")) }, { QStringLiteral("code"), 0 },
            { QStringLiteral("data"),
                QJsonObject { { QStringLiteral("token"), QStringLiteral("issuedTokenValue123") } } } }));

    vntest::LogCapture capture;
    ASSERT_EQ(Base::CSingleton<ZRNetManager>::Instance().refreshToken(nullptr), 0);
    const QString newToken = login.token();
    ASSERT_NE(newToken, oldToken);
    ASSERT_EQ(
        Base::CSingleton<ZRNetManager>::Instance().httpRequest(ZRNetManager::kFormPost, QStringLiteral("test/login"),
            { { QStringLiteral("password"), password }, { QStringLiteral("code"), smsCode } }, nullptr, QString(),
            cloud().apiBase(), true),
        0);

    const QString log = QString::fromStdString(capture.text());
    EXPECT_TRUE(log.contains(QStringLiteral("forSignStr:")));
    EXPECT_TRUE(log.contains(QStringLiteral("requetBody:")));
    EXPECT_TRUE(log.contains(QStringLiteral("responseData:")));
    for (const QString& secretText :
        { oldToken, newToken, secret, password, smsCode, QStringLiteral("issuedTokenValue123") })
        EXPECT_FALSE(log.contains(secretText)) << "in the log: " << secretText.toStdString();
    EXPECT_TRUE(log.contains(secret.left(4) + QStringLiteral("***")));
}

TEST(LogMask, AddressesKeepNoQuery)
{
    const std::pair<const char*, const char*> cases[] = {
        { "https://cdn.example/snap.png?Signature=abc&Expires=1", "https://cdn.example/snap.png?***" },
        { "https://127.0.0.1:8443/live/zr-demo-0001.flv?token=t0k3n",
            "https://127.0.0.1:8443/live/zr-demo-0001.flv?***" },
        { "https://cdn.example/snap.png", "https://cdn.example/snap.png" },
        { "", "" },
    };
    for (const auto& [url, logged] : cases)
        EXPECT_EQ(LogMask::maskedUrl(QString::fromLatin1(url)), QString::fromLatin1(logged)) << url;
}

} // namespace
