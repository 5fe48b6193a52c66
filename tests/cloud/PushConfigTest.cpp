/*
 * Checks ZRHttpData::getConfig, which requests push settings from the demo cloud's config path
 * using the app key of the current platform. It returns the key, the secret and the domain through
 * its reference arguments, and false when the reply is unusable. Tests pick the platform or force
 * a key through VnLocalConfig, and TearDown clears both settings.
 */
#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QUrlQuery>

namespace {

const QString kConfigPath = QStringLiteral("/push/adapter/client/getConfig");

VnLocalConfig& config()
{
    return Base::CSingleton<VnLocalConfig>::Instance();
}

} // namespace

class PushConfigTest : public DemoCloudTest {
protected:
    // Both keys are cleared before the base teardown so that later tests start on the default
    // platform and key.
    void TearDown() override
    {
        config().SetValue(QStringLiteral("onlinePlatform"), QJsonValue());
        config().SetValue(QStringLiteral("pushAppKey"), QJsonValue());
        DemoCloudTest::TearDown();
    }
};

TEST_F(PushConfigTest, EachPlatformAsksWithItsOwnKey)
{
    struct Case {
        bool online;
        const char* appKey;
    };
    // Each platform setting selects its own app key, which must come back as the key and be sent
    // as the appkey query item.
    for (const Case& c : { Case { true, "260301vz" }, Case { false, "260302vt" } }) {
        config().SetValue(QStringLiteral("onlinePlatform"), c.online);
        // The fixture is reset so the recorded requests checked below hold only this case's single
        // request.
        cloud().resetControl();
        QString appKey;
        QString appSecret;
        QString domain;
        ASSERT_TRUE(ZRHttpData::getConfig(appKey, appSecret, domain)) << c.appKey;
        EXPECT_EQ(appKey, c.appKey);
        EXPECT_EQ(appSecret.size(), 32);
        EXPECT_EQ(domain, QStringLiteral("push.demo.local:18443"));
        const QJsonArray seen = cloud().requests(kConfigPath);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(QUrlQuery(QString::fromUtf8(queryOf(seen.at(0).toObject()))).queryItemValue("appkey"), c.appKey);
        // The returned secret must not appear in the request target, because it comes only from
        // the reply.
        EXPECT_EQ(seen.at(0).toObject().value("target").toString().indexOf(appSecret), -1) << "the secret stays here";
    }
}

TEST_F(PushConfigTest, NoUsableAnswerIsAFailureAndKeepsTheDomain)
{
    // An explicit pushAppKey replaces the platform's key and is reported as the key even when the
    // call fails.
    config().SetValue(QStringLiteral("pushAppKey"), QStringLiteral("999999zz"));
    QString appKey;
    QString appSecret;
    QString domain = QStringLiteral("kept");
    EXPECT_FALSE(ZRHttpData::getConfig(appKey, appSecret, domain)) << "an unknown key gets no domain";
    EXPECT_EQ(domain, QStringLiteral("kept"));
    EXPECT_EQ(appKey, QStringLiteral("999999zz"));

    config().SetValue(QStringLiteral("pushAppKey"), QJsonValue());
    // An HTTP 502 and a body that is not JSON each fail, and the domain passed in stays as it was.
    for (const QJsonObject& reply : { QJsonObject { { "path", kConfigPath }, { "httpStatus", 502 } },
             QJsonObject { { "path", kConfigPath }, { "body", "not json" } } }) {
        ASSERT_TRUE(cloud().queueReply(reply));
        EXPECT_FALSE(ZRHttpData::getConfig(appKey, appSecret, domain));
        EXPECT_EQ(domain, QStringLiteral("kept"));
    }
}
