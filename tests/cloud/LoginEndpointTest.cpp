/*
 * Checks ZRNetManager's password login, SMS verify-code, SMS login and user-token refresh against
 * the demo cloud. Each test calls the manager, then reads the form body the fixture recorded for
 * the endpoint and the data text the call filled in. Password login must send only an MD5 hex of
 * the password. SMS codes are issued once and consumed by a successful login. Replies lacking
 * valid JSON, a code or a token must give kRequestFailed and leave the data output as it was. The
 * user token lives in the shared ZRHttpData singleton, so a token set by one call is the one later
 * calls send.
 */
#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/LogCapture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// All four paths are relative to the API root and are wrapped with api() before matching recorded
// requests.
const QString kPasswordPath = QStringLiteral("user/login/viLoginByPwdV2");
const QString kSmsLoginPath = QStringLiteral("user/login/userAuthBySms");
const QString kCodePath = QStringLiteral("user/login/getVerifyCode");
const QString kRefreshPath = QStringLiteral("user/login/refreshToken");

ZRNetManager& net()
{
    return Base::CSingleton<ZRNetManager>::Instance();
}

// This is the shared object holding the user token. Tests call setToken on it to make later
// manager calls use a given token.
ZRHttpData& login()
{
    return Base::CSingleton<ZRHttpData>::Instance();
}

} // namespace

class LoginEndpointTest : public DemoCloudTest {
protected:
    static QJsonObject demoAccount()
    {
        // Uses the first fixture account. QJsonArray::first() needs a non-empty array, so the
        // fixture must list at least one account.
        return cloud().fixtureData().value(QStringLiteral("accounts")).toArray().first().toObject();
    }
    static QString account() { return demoAccount().value(QStringLiteral("account")).toString(); }
    static QString password() { return demoAccount().value(QStringLiteral("password")).toString(); }

    // Splits the body of the last request recorded for the path into form pairs. A key sent twice
    // keeps its later value through QMap::insert, and when no request was recorded the map is
    // empty.
    static QMap<QString, QString> formOf(const QString& path)
    {
        const QJsonArray recorded = cloud().requests(api(path));
        QMap<QString, QString> form;
        if (recorded.isEmpty())
            return form;
        for (const auto& [key, value] :
            wirePairs(recorded.last().toObject().value(QStringLiteral("body")).toString().toUtf8()))
            form.insert(key, value);
        return form;
    }
};

TEST_F(LoginEndpointTest, PasswordLoginSendsOnlyTheHashAndReturnsAWorkingToken)
{
    QString data;
    QString msg;
    ASSERT_EQ(net().loginByPassword(account(), password(), &data, &msg), 0) << msg.toStdString();

    const QMap<QString, QString> form = formOf(kPasswordPath);
    // The expected value is computed as the client must compute it: MD5 of the UTF-8 password, as
    // lower-case hex.
    const QString hash
        = QString::fromLatin1(QCryptographicHash::hash(password().toUtf8(), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(form.value(QStringLiteral("password")), hash);
    EXPECT_EQ(form.value(QStringLiteral("viNumber")), account());
    // Besides the field check, the raw body must not contain the plain password anywhere, under
    // any key.
    EXPECT_FALSE(cloud()
                     .requests(api(kPasswordPath))
                     .last()
                     .toObject()
                     .value(QStringLiteral("body"))
                     .toString()
                     .contains(password()));

    // data holds the reply's data object as indented JSON text, and the newline is what tells it
    // apart from compact output.
    EXPECT_TRUE(data.contains(QLatin1Char('\n'))) << "data is indented JSON text";
    const QJsonObject payload = QJsonDocument::fromJson(data.toUtf8()).object();
    EXPECT_EQ(payload.value(QStringLiteral("phone")).toString(), demoPhone());
    const QString token = payload.value(QStringLiteral("token")).toString();
    EXPECT_EQ(token, cloud().currentToken(demoPhone()));

    // The new token is the one the platform now accepts.
    login().setToken(token);
    // fetchDcsUrl succeeding with the new token is what shows the platform accepts it.
    EXPECT_EQ(net().fetchDcsUrl({ QStringLiteral("zr-demo-0001") }), 0);
}

TEST_F(LoginEndpointTest, WrongPasswordOrAccountGivesTheServerCode)
{
    // One case has a wrong password and one an unknown account. Both must give 9001 with a message
    // and no token in data.
    const QPair<QString, QString> cases[]
        = { { account(), password() + QStringLiteral("x") }, { QStringLiteral("nobody"), password() } };
    for (const auto& [who, secret] : cases) {
        SCOPED_TRACE(who.toStdString());
        QString data;
        QString msg;
        EXPECT_EQ(net().loginByPassword(who, secret, &data, &msg), 9001);
        EXPECT_FALSE(msg.isEmpty());
        EXPECT_FALSE(data.contains(QStringLiteral("token")));
    }
}

TEST_F(LoginEndpointTest, PasswordLoginOnTheTestPlatformUsesTheTestAddress)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // With onlinePlatform false, the login goes to testLoginHostUrl instead of the usual API host.
    config.SetValue(QStringLiteral("onlinePlatform"), false);
    config.SetValue(QStringLiteral("testLoginHostUrl"), cloud().root() + QStringLiteral("test/"));
    QString data;
    const int result = net().loginByPassword(account(), password(), &data, nullptr);
    // The keys are cleared before any assertion, so a failing check cannot leave later tests on
    // the test platform.
    config.SetValue(QStringLiteral("onlinePlatform"), QJsonValue());
    config.SetValue(QStringLiteral("testLoginHostUrl"), QJsonValue());
    // The demo cloud serves no test platform under /test/: the request went there.
    EXPECT_EQ(result, ZRNetManager::kRequestFailed);
    // No request on the normal API path proves that the login was sent elsewhere.
    EXPECT_EQ(countRequests(api(kPasswordPath)), 0);
}

TEST_F(LoginEndpointTest, SmsCodeIsSingleUseAndChecked)
{
    const QString phone = demoPhone();
    QString msg;
    ASSERT_EQ(net().getVerifyCode(phone, &msg), 0) << msg.toStdString();
    EXPECT_EQ(net().getVerifyCode(phone, &msg), 1039) << "a valid code is not sent again";
    const QString code = cloud().smsCode(phone);
    // The fixture issues six-character codes, which the wrong-code step below relies on.
    ASSERT_EQ(code.size(), 6);

    QString wrong = code;
    // Only the first digit changes, with 9 wrapping to 0, so 482913 becomes 582913 and the other
    // five digits stay right.
    wrong[0] = code[0] == QLatin1Char('9') ? QLatin1Char('0') : QChar(code[0].unicode() + 1);
    QString data;
    // A wrong code fails without using up the valid one, since the correct code still logs in
    // afterwards.
    EXPECT_EQ(net().loginBySms(phone, wrong, &data, &msg), 34019);
    EXPECT_FALSE(data.contains(QStringLiteral("token")));

    ASSERT_EQ(net().loginBySms(phone, code, &data, &msg), 0) << msg.toStdString();
    const QJsonObject payload = QJsonDocument::fromJson(data.toUtf8()).object();
    EXPECT_EQ(payload.value(QStringLiteral("token")).toString(), cloud().currentToken(phone));
    EXPECT_EQ(payload.value(QStringLiteral("phone")).toString(), phone);
    const QMap<QString, QString> form = formOf(kSmsLoginPath);
    EXPECT_EQ(form.value(QStringLiteral("code")), code);
    EXPECT_EQ(form.value(QStringLiteral("deviceId")), login().getDeviceId());
    EXPECT_EQ(form.value(QStringLiteral("deviceType")), QStringLiteral("PC"));
    EXPECT_EQ(form.value(QStringLiteral("appkey")), QStringLiteral("Q7zRm2Ux9Pkd"));

    EXPECT_EQ(net().loginBySms(phone, code, &data, &msg), 1018) << "a used code is refused";
}

TEST_F(LoginEndpointTest, VerifyCodeRequestsForBadOrUnknownPhonesAreRefused)
{
    QString msg;
    // A five-digit number and a well-formed number the fixture does not know each get their own
    // server code.
    EXPECT_EQ(net().getVerifyCode(QStringLiteral("12345"), &msg), 34001);
    EXPECT_EQ(net().getVerifyCode(QStringLiteral("13999999999"), &msg), 34111);
    EXPECT_FALSE(msg.isEmpty());
}

TEST_F(LoginEndpointTest, LoginWithoutAUsableReplyNeverReportsSuccess)
{
    // Long enough for a fresh connection's handshake on a loaded machine.
    net().setReplyWaitMs(1500);
    struct Case {
        const char* name;
        QJsonObject reply;
        int expected;
    };
    // Each case queues one reply for the path. A delayMs of 4000 outlasts the 1500 ms wait, so the
    // manager gives up. An HTTP error fails even when its body carries code 0. A server error code
    // such as 1011 is passed through.
    const Case cases[] = {
        { "no reply", { { QStringLiteral("delayMs"), 4000 }, { QStringLiteral("body"), QStringLiteral("{}") } },
            ZRNetManager::kRequestFailed },
        { "not JSON", { { QStringLiteral("body"), QStringLiteral("<html>busy</html>") } },
            ZRNetManager::kRequestFailed },
        { "no code", { { QStringLiteral("body"), QStringLiteral("{\"msg\":\"odd\"}") } },
            ZRNetManager::kRequestFailed },
        { "HTTP error", { { QStringLiteral("httpStatus"), 502 }, { QStringLiteral("code"), 0 } },
            ZRNetManager::kRequestFailed },
        { "success without token", { { QStringLiteral("code"), 0 }, { QStringLiteral("data"), QJsonObject() } },
            ZRNetManager::kRequestFailed },
        { "login lost", { { QStringLiteral("code"), 1011 } }, 1011 },
    };
    for (const Case& c : cases) {
        // Both login endpoints must treat the same bad reply alike, so each case runs against each
        // of them.
        for (const QString& path : { kPasswordPath, kSmsLoginPath }) {
            SCOPED_TRACE(std::string(c.name) + " " + path.toStdString());
            QJsonObject request = c.reply;
            request.insert(QStringLiteral("path"), api(path));
            ASSERT_TRUE(cloud().queueReply(request));
            // This sentinel must survive every case, success-looking ones included.
            QString data = QStringLiteral("untouched");
            const int result = path == kPasswordPath
                ? net().loginByPassword(account(), password(), &data, nullptr)
                : net().loginBySms(demoPhone(), QStringLiteral("000000"), &data, nullptr);
            EXPECT_EQ(result, c.expected);
            EXPECT_EQ(data, QStringLiteral("untouched"));
        }
    }
}

TEST_F(LoginEndpointTest, UserTokenRefreshUsesTheGivenTokenAndFailsWhenTheReplyHasNone)
{
    const QString old = login().token();
    EXPECT_EQ(net().refreshUserToken(old, demoPhone(), nullptr), 0);
    EXPECT_NE(login().token(), old);
    EXPECT_EQ(login().token(), cloud().currentToken(demoPhone()));
    // The request sends the token it was given as oldToken.
    EXPECT_EQ(formOf(kRefreshPath).value(QStringLiteral("oldToken")), old);

    // A reply of code 0 that names no token renewed nothing: a failure, like no reply at all.
    const QString current = login().token();
    // An empty data object, an empty token and a numeric token all count as no token, and the
    // stored token stays as it was.
    for (const QJsonObject& data : { QJsonObject(), QJsonObject { { QStringLiteral("token"), QString() } },
             QJsonObject { { QStringLiteral("token"), 7 } } }) {
        ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), api(kRefreshPath) },
            { QStringLiteral("code"), 0 }, { QStringLiteral("data"), data } }));
        EXPECT_EQ(net().refreshUserToken(current, demoPhone(), nullptr), ZRNetManager::kRequestFailed);
        EXPECT_EQ(login().token(), current);
    }
    // A reply with no data member at all fails the same way.
    ASSERT_TRUE(cloud().queueReply(QJsonObject {
        { QStringLiteral("path"), api(kRefreshPath) }, { QStringLiteral("code"), 0 } }));
    EXPECT_EQ(net().refreshUserToken(current, demoPhone(), nullptr), ZRNetManager::kRequestFailed);

    // A token the fixture never issued gets the server code passed through, and the stored token
    // is still unchanged.
    EXPECT_EQ(net().refreshUserToken(QStringLiteral("never-issued"), demoPhone(), nullptr), 1011);
    EXPECT_EQ(login().token(), current);
}

TEST_F(LoginEndpointTest, SecretsNeverReachTheLogUnmasked)
{
    // The calls below run while log is in scope, and text() later reads what was captured.
    vntest::LogCapture log;
    QString data;
    ASSERT_EQ(net().loginByPassword(account(), password(), &data, nullptr), 0);
    const QString token = QJsonDocument::fromJson(data.toUtf8()).object().value(QStringLiteral("token")).toString();
    ASSERT_EQ(net().getVerifyCode(demoPhone(), nullptr), 0);
    const QString code = cloud().smsCode(demoPhone());
    ASSERT_EQ(net().loginBySms(demoPhone(), code, &data, nullptr), 0);
    const QString smsToken = QJsonDocument::fromJson(data.toUtf8()).object().value(QStringLiteral("token")).toString();
    login().setToken(smsToken);
    ASSERT_EQ(net().refreshUserToken(smsToken, demoPhone(), nullptr), 0);

    const std::string text = log.text();
    // Finding the password path proves that logging was on, so the absence checks below cannot
    // pass trivially.
    ASSERT_NE(text.find("viLoginByPwdV2"), std::string::npos) << "the requests were logged";
    const QString hash
        = QString::fromLatin1(QCryptographicHash::hash(password().toUtf8(), QCryptographicHash::Md5).toHex());
    // The SMS code is searched next to its field name, since six bare digits could occur elsewhere
    // in the log. The phone number must not appear in full either.
    for (const QString& secret :
        { hash, token, smsToken, login().token(), QStringLiteral("code") + code, demoPhone() }) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_EQ(text.find(secret.toStdString()), std::string::npos);
    }
}
