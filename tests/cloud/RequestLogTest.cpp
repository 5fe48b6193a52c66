// Log lines of the request core never carry secrets in the clear.
#include "DemoCloudTest.h"

#include "cloud/LogMask.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "foundation/ZRTools.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/LogCapture.h"

namespace {

using RequestLogTest = DemoCloudTest;

// One token refresh and one form post are logged under capture. Neither token, the sign secret,
// the password, the SMS code nor the issued token may appear; only the secret's masked prefix may.
TEST_F(RequestLogTest, TokensSecretAndPasswordsAreMasked)
{
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const QString oldToken = login.token();
    const QString secret = ZRTools::GetSignSecret();
    const QString password = QStringLiteral("5f933566e6a228758725650790720349");
    const QString smsCode = QStringLiteral("482913");
    // The queued login reply carries a token, so the responseData line has a token value to mask.
    ASSERT_TRUE(cloud().queueReply(
        QJsonObject { { QStringLiteral("path"), api(QStringLiteral("test/login")) }, { QStringLiteral("code"), 0 },
            { QStringLiteral("data"),
                QJsonObject { { QStringLiteral("token"), QStringLiteral("issuedTokenValue123") } } } }));

    // The capture is created after the queueing, so it holds the log of the refresh and the
    // request below.
    vntest::LogCapture capture;
    // The refresh sends the old token and receives the new one, putting both through the request
    // core's log.
    ASSERT_EQ(Base::CSingleton<ZRNetManager>::Instance().refreshToken(nullptr), 0);
    const QString newToken = login.token();
    ASSERT_NE(newToken, oldToken);
    ASSERT_EQ(
        Base::CSingleton<ZRNetManager>::Instance().httpRequest(ZRNetManager::kFormPost, QStringLiteral("test/login"),
            { { QStringLiteral("password"), password }, { QStringLiteral("code"), smsCode } }, nullptr, QString(),
            cloud().apiBase(), true),
        0);

    const QString log = QString::fromStdString(capture.text());
    // These markers prove that the lines which would carry the secrets were logged at all, so the
    // secrets' absence below comes from masking rather than silence.
    EXPECT_TRUE(log.contains(QStringLiteral("forSignStr:")));
    EXPECT_TRUE(log.contains(QStringLiteral("requetBody:")));
    EXPECT_TRUE(log.contains(QStringLiteral("responseData:")));
    for (const QString& secretText :
        { oldToken, newToken, secret, password, smsCode, QStringLiteral("issuedTokenValue123") })
        EXPECT_FALSE(log.contains(secretText)) << "in the log: " << secretText.toStdString();
    // Masked values keep their first four characters; for example, tokenValue123 is logged as
    // toke***.
    EXPECT_TRUE(log.contains(secret.left(4) + QStringLiteral("***")));
}

TEST_F(RequestLogTest, RepliesPastTheCapFailAndTheInfoLogTakesOnlyTheirBeginning)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // A 64 KiB cap on reply size for this test, cleared again before the last request.
    config.SetValue(QStringLiteral("replyMaxBytes"), 64 * 1024);
    const QString path = QStringLiteral("test/big");
    // The body's text is textBytes letters 'a', so 40 KiB stays under the cap and 200 KiB goes
    // past it.
    const auto answerWith = [&](int textBytes) {
        const QString body
            = QStringLiteral(R"({"code":0,"data":{"text":"%1"}})").arg(QString(textBytes, QLatin1Char('a')));
        ASSERT_TRUE(cloud().queueReply({ { QStringLiteral("path"), api(path) }, { QStringLiteral("body"), body } }));
    };
    const auto request = [&](QJsonObject* reply) {
        return Base::CSingleton<ZRNetManager>::Instance().httpRequest(
            ZRNetManager::kFormPost, path, {}, reply, QString(), cloud().apiBase(), true);
    };
    // Returns the first logged line holding responseData, or an empty string when none was logged.
    const auto loggedReply = [](const vntest::LogCapture& capture) {
        for (const QString& line : QString::fromStdString(capture.text()).split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("responseData:")))
                return line;
        }
        return QString();
    };

    QJsonObject reply;
    {
        vntest::LogCapture capture;
        answerWith(40 * 1024);
        ASSERT_EQ(request(&reply), 0) << "under the cap";
        EXPECT_EQ(reply.value("data").toObject().value("text").toString().size(), 40 * 1024);
        // At the default level the logged line stays under 3 KiB and carries a "characters)" note,
        // while the reply object still gets all 40 KiB.
        EXPECT_LT(loggedReply(capture).size(), 3 * 1024) << "the info log takes the beginning";
        EXPECT_TRUE(loggedReply(capture).contains(QStringLiteral("characters)")));
    }
    {
        vntest::LogCapture capture;
        // At the debug level the same reply is logged whole, so the line is longer than its 40 KiB
        // of text.
        SetLogLevel(int(Base::LogLevel::Debug));
        answerWith(40 * 1024);
        ASSERT_EQ(request(&reply), 0);
        EXPECT_GT(loggedReply(capture).size(), 40 * 1024) << "whole at the debug level";
    }
    answerWith(200 * 1024);
    // 200 KiB against the 64 KiB cap makes the request core report its transport failure code.
    EXPECT_EQ(request(&reply), ZRNetManager::kRequestFailed) << "past the cap: a transport failure";
    // Setting an undefined value drops the override, and the same 200 KiB reply then passes under
    // the default cap.
    config.SetValue(QStringLiteral("replyMaxBytes"), QJsonValue());
    answerWith(200 * 1024);
    EXPECT_EQ(request(&reply), 0) << "the default cap is a few megabytes";
}

// Only the query is masked, replaced as a whole by ***. An address without a query, and an empty
// one, come back unchanged.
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

namespace {

// Masking goes by key in free text, URL queries, form parameters, nested JSON and JSON inside a
// value. Phones and tokens keep four characters, while user ids and codes keep none. Form
// parameters come back in key order rather than the order given, and a phone sent as a number is
// logged as masked text.
TEST(LogMask, SecretsAreMaskedByKeyWhereverTheyStand)
{
    const struct {
        const char* what;
        QString logged;
        QString expected;
    } cases[] = {
        { "error text quoting a URL",
            LogMask::maskedText(QStringLiteral("Error transferring https://h/api/x?nonce=1&user_id=13800000000&"
                                               "AuthorizationToken=dEmO%2Bt0ken%2Fx - server replied")),
            QStringLiteral("Error transferring https://h/api/x?nonce=1&user_id=***&"
                           "AuthorizationToken=dEmO*** - server replied") },
        { "JSON member inside text", LogMask::maskedText(QStringLiteral(R"(got {"phone":"13800000000","n":1})")),
            QStringLiteral(R"(got {"phone":"1380***","n":1})") },
        { "form parameters",
            LogMask::maskedParams({ { QStringLiteral("code"), QStringLiteral("482913") },
                { QStringLiteral("oldToken"), QStringLiteral("tokenValue123") },
                { QStringLiteral("macId"), QStringLiteral("zr-1") } }),
            QStringLiteral("code=***&macId=zr-1&oldToken=toke***") },
        { "JSON body at any depth, the result code kept",
            LogMask::maskedReply(
                R"({"code":0,"data":{"list":[{"jwtoken":"jwt+Front/door","userId":"1jkRNC1Vj1dA/+VaOL6LSQ=="}]}})"),
            QStringLiteral(R"({"code":0,"data":{"list":[{"jwtoken":"jwt+***","userId":"***"}]}})") },
        { "signed content", LogMask::maskedValue(QStringLiteral("content"), QStringLiteral(R"({"userId":"abc"})")),
            QStringLiteral(R"({"userId":"***"})") },
        { "a phone sent as a number", LogMask::maskedReply(R"({"phone":13800000000})"),
            QStringLiteral(R"({"phone":"1380***"})") },
        { "a web page's address",
            LogMask::maskedText(QStringLiteral("https://h/h5/pcvideoinspect/?AuthorizationToken=tok3n5ecret&"
                                               "AppName=zavazOrude&PhoneNumber=13800000000&DeviceId=m1")),
            QStringLiteral("https://h/h5/pcvideoinspect/?AuthorizationToken=tok3***&"
                           "AppName=zavazOrude&PhoneNumber=1380***&DeviceId=m1") },
    };
    // Each case was computed when the array was built; the label names the one that fails.
    for (const auto& c : cases)
        EXPECT_EQ(c.logged, c.expected) << c.what;
}

} // namespace
