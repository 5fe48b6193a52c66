// A request that may have reached the cloud is never sent again: through a
// proxy that drops each connection after passing its request on, a write of
// the request core or an SDK call reaches the cloud once and fails, while a
// request that finds no server is tried again.
#include "DemoCloudTest.h"

#include "cloud/ZRNetManager.h"
#include "provider/sdkrest/SdkRest.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/HttpsExchange.h"
#include "tests/support/DroppingProxy.h"

#include <QHostAddress>
#include <QTcpServer>

#include <curl/curl.h>

namespace {

ZRNetManager& net()
{
    return Base::CSingleton<ZRNetManager>::Instance();
}

class RequestOnceTest : public DemoCloudTest {
protected:
    void SetUp() override
    {
        DemoCloudTest::SetUp();
        ASSERT_GT(m_proxy.port(), 0);
    }

    vntest::DroppingProxy m_proxy { cloud() };
};

TEST_F(RequestOnceTest, ARequestCoreWriteWhoseAnswerIsLostReachesTheCloudOnce)
{
    struct Case {
        const char* name;
        int kind;
        QString path;
    };
    // A PTZ step is a GET: the kind of request says nothing of what it does.
    for (const Case& c : { Case { "GET", ZRNetManager::kGet, QStringLiteral("dcs/device/ptzControl") },
             Case { "JSON", ZRNetManager::kJsonPost, QStringLiteral("dcs/device/rename") },
             Case { "form", ZRNetManager::kFormPost, QStringLiteral("dcs/device/setConfig") } }) {
        ASSERT_TRUE(cloud().resetControl());
        const int dropped = m_proxy.dropped();
        QJsonObject reply;
        EXPECT_EQ(net().httpRequest(c.kind, c.path, { { QStringLiteral("macId"), QStringLiteral("zr-demo-0001") } },
                      &reply, QString(), m_proxy.root() + QStringLiteral("api/"), true),
            ZRNetManager::kRequestFailed)
            << c.name;
        EXPECT_EQ(countRequests(api(c.path)), 1) << c.name;
        EXPECT_EQ(m_proxy.dropped(), dropped + 1) << c.name;
        EXPECT_TRUE(reply.isEmpty()) << c.name;
    }
}

TEST_F(RequestOnceTest, AnSdkCallWhoseAnswerIsLostReachesTheCloudOnce)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    config.SetValue(QStringLiteral("sdkBaseUrl"), m_proxy.root() + QStringLiteral("sdk/"));
    const pel::SdkRestReply reply = pel::SdkRestCall("POST", QStringLiteral("v1/devcenter/name"),
        QJsonObject { { QStringLiteral("deviceId"), QStringLiteral("sdk-demo-0001") } }, "token");
    config.SetValue(QStringLiteral("sdkBaseUrl"), QJsonValue());
    EXPECT_EQ(pel::SdkRestResult(reply), pel::kSdkRequestFailed);
    EXPECT_EQ(countRequests(QStringLiteral("/sdk/v1/devcenter/name")), 1);
}

TEST_F(RequestOnceTest, ARequestIsNotSentAgainOverANewConnectionWhenAKeptOneDrops)
{
    // An answer on a connection left open, which the next request could take.
    vn::HttpsExchange::Request kept;
    kept.url = m_proxy.root().toUtf8() + "kept";
    ASSERT_EQ(vn::HttpsExchange::run(kept).httpStatus, 200);

    vn::HttpsExchange::Request write;
    write.method = "POST";
    write.url = m_proxy.root().toUtf8() + "api/x";
    write.body = "{}";
    const int dropped = m_proxy.dropped();
    const vn::HttpsExchange::Reply reply = vn::HttpsExchange::run(write);
    EXPECT_NE(reply.curlCode, CURLE_OK);
    EXPECT_EQ(m_proxy.dropped(), dropped + 1) << "the request reached the cloud again";
}

TEST_F(RequestOnceTest, OnlyARequestThatSurelyNeverLeftIsTriedAgain)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 refusingPort = closed.serverPort();
    closed.close();

    struct Case {
        const char* name;
        QByteArray url;
        int attempts;
    };
    for (const Case& c : {
             Case { "refused", "https://127.0.0.1:" + QByteArray::number(refusingPort) + "/api/x", vn::HttpsExchange::kAttempts },
             Case { "dropped after passing on", m_proxy.root().toUtf8() + "api/x", 1 },
         }) {
        vn::HttpsExchange::Request request;
        request.method = "POST";
        request.url = c.url;
        request.body = "{}";
        const vn::HttpsExchange::Reply reply = vn::HttpsExchange::run(request);
        EXPECT_EQ(reply.attempts, c.attempts) << c.name;
        EXPECT_NE(reply.curlCode, CURLE_OK) << c.name;
        EXPECT_EQ(vn::HttpsExchange::neverSent(reply.curlCode), c.attempts > 1) << c.name << " " << reply.curlCode;
    }
}

} // namespace
