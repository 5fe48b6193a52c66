// Result codes that make the request core recover, and its failure code.
#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "platform/ClockOffset.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace {

// Registered in the camera cache by SetUp and used as the device for device-scoped recovery.
const QString kDevice = QStringLiteral("zr-demo-0001");
// The paths the request core calls to recover; the tests count requests to each.
const QString kTokenPath = QStringLiteral("user/login/refreshToken");
const QString kJwtokenPath = QStringLiteral("camera/auth/refreshJwtoken");
const QString kRegionsPath = QStringLiteral("fusion/appManage/getCameraCurrentRegions");
// Answered only by replies the tests queue.
const QString kProbePath = QStringLiteral("test/probe");

ZRNetManager& net()
{
    return Base::CSingleton<ZRNetManager>::Instance();
}

ZRHttpData& login()
{
    return Base::CSingleton<ZRHttpData>::Instance();
}

class RequestRecoveryTest : public DemoCloudTest {
protected:
    void SetUp() override
    {
        DemoCloudTest::SetUp();
        // Each test starts with a cached record for kDevice, so refreshJwtoken has a device to
        // store the new device token on.
        CameraInfo device;
        device.deviceId = kDevice;
        device.factoryType = 3;
        device.name = QStringLiteral("Front door");
        SetCameraInfo(kDevice, device);
    }

    // The queued reply is the extra members plus its path. times lets that one reply answer that
    // many requests, as the no-loop test does with 50.
    bool queue(const QString& path, const QJsonObject& extra = {}, int times = 1)
    {
        QJsonObject request = extra;
        request.insert(QStringLiteral("path"), api(path));
        request.insert(QStringLiteral("times"), times);
        return cloud().queueReply(request);
    }

    // A GET carrying k=v. The device id stays empty unless given, which EmptyDeviceIdCases relies
    // on.
    int probe(QJsonObject* reply = nullptr, const QString& deviceId = QString())
    {
        return net().httpRequest(ZRNetManager::kGet, kProbePath, { { QStringLiteral("k"), QStringLiteral("v") } },
            reply, deviceId, cloud().apiBase(), true);
    }

    static QJsonObject code(int value) { return QJsonObject { { QStringLiteral("code"), value } }; }
    // The marker in data tells which queued reply answered the resend.
    static QJsonObject ok(const QString& marker)
    {
        return QJsonObject { { QStringLiteral("code"), 0 }, { QStringLiteral("data"), marker } };
    }
};

// The refresh makes the first token stale on the server, and the jwtoken request sent with it must
// trigger exactly one token refresh and one resend. That is why both paths count twice: the
// explicit refresh plus the recovery, and the refused plus the resent jwtoken request.
TEST_F(RequestRecoveryTest, ExpiredTokenIsRefreshedOnceAndRequestResent)
{
    const QString first = login().token();
    ASSERT_EQ(net().refreshToken(nullptr), 0);
    const QString second = login().token();
    ASSERT_NE(second, first);
    login().setToken(first); // expired now, but still good for a refresh

    QString jwtoken;
    ASSERT_EQ(net().refreshJwtoken(kDevice, &jwtoken), 0);
    EXPECT_FALSE(jwtoken.isEmpty());
    EXPECT_EQ(GetCameraInfo(kDevice).jwtoken, jwtoken);
    // The recovered token is the one the demo cloud now holds for the account.
    EXPECT_EQ(login().token(), cloud().currentToken(demoPhone()));
    EXPECT_EQ(countRequests(api(kTokenPath)), 2);
    EXPECT_EQ(countRequests(api(kJwtokenPath)), 2);
}

TEST_F(RequestRecoveryTest, EachRecoveryCodeGivesOneRecoveryAndOneResend)
{
    struct Case {
        int code;
        const QString* recoveryPath;
    };
    // Each code is paired with the one recovery call the core must make for it.
    const Case cases[]
        = { { 1009, &kTokenPath }, { 5200003, &kJwtokenPath }, { 5200004, &kJwtokenPath }, { 5100006, &kRegionsPath } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(cloud().resetControl());
        // The first probe gets the code and the resend gets "second". Three requests in all means
        // one recovery and nothing more.
        ASSERT_TRUE(queue(kProbePath, code(c.code)));
        ASSERT_TRUE(queue(kProbePath, ok(QStringLiteral("second"))));
        QJsonObject reply;
        EXPECT_EQ(probe(&reply, kDevice), 0);
        EXPECT_EQ(reply.value(QStringLiteral("data")).toString(), QStringLiteral("second"));
        EXPECT_EQ(countRequests(api(kProbePath)), 2);
        EXPECT_EQ(countRequests(api(*c.recoveryPath)), 1);
        EXPECT_EQ(cloud().requests().size(), 3);
    }
    // The data-service address came from the real route.
    EXPECT_EQ(net().dcsUrl(kDevice), cloud().root() + QStringLiteral("api"));
}

TEST_F(RequestRecoveryTest, LostLoginIsSignalledAndNotResent)
{
    // These two codes end the login. The core returns them unchanged, emits
    // signalNetworkResultCode once with the code and sends nothing else.
    for (int lost : { 1011, 1014 }) {
        ASSERT_TRUE(cloud().resetControl());
        ASSERT_TRUE(queue(kProbePath, code(lost)));
        // The spy is created after resetControl in each round, so it counts only this probe's
        // signal.
        QSignalSpy spy(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalNetworkResultCode);
        EXPECT_EQ(probe(), lost);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.first().first().toInt(), lost);
        EXPECT_EQ(cloud().requests().size(), 1);
    }
}

// A request that straddles a log-out or the next login comes back refused for a session that
// is over: the session in force hears nothing of it.
TEST_F(RequestRecoveryTest, ALostLoginOfAnEndedSessionIsNotSignalled)
{
    // Saved so the session can be restored after each round.
    const QString token = login().token();
    for (const QString& next : { QString(), QStringLiteral("the-next-session") }) {
        SCOPED_TRACE(next.toStdString());
        ASSERT_TRUE(cloud().resetControl());
        QJsonObject lost = code(1011);
        // The 600 ms delay lets the 200 ms timer below end the session (empty token) or start
        // another while the probe still waits.
        lost.insert(QStringLiteral("delayMs"), 600);
        ASSERT_TRUE(queue(kProbePath, lost));
        QSignalSpy spy(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalNetworkResultCode);
        QTimer::singleShot(200, [&] { login().setToken(next); });
        EXPECT_EQ(probe(), 1011);
        // The refusal belongs to the ended session, so no signal reaches the current one.
        EXPECT_EQ(spy.count(), 0);
        login().setToken(token);
    }
}

// A token refused as expired is renewed only for the session that sent it: a request that
// straddled a log-out or the next login renews nothing (a renewal would expire the token the new
// session and its push companion hold), a renewal that comes back after the next login leaves its
// token alone, and a request whose token another request already renewed is sent again as it is.
TEST_F(RequestRecoveryTest, AnExpiredTokenIsRenewedOnlyForTheSessionThatSentIt)
{
    const QString token = login().token();
    QJsonObject expired = code(1009);
    expired.insert(QStringLiteral("delayMs"), 600);
    for (const QString& next : { QString(), QStringLiteral("the-next-session") }) {
        SCOPED_TRACE(next.toStdString());
        ASSERT_TRUE(cloud().resetControl());
        // The 1009 arrives after the session changed. The core returns it without calling the
        // refresh path and leaves the new session's token alone.
        ASSERT_TRUE(queue(kProbePath, expired));
        QTimer::singleShot(200, [&] { login().setToken(next); });
        EXPECT_EQ(probe(), 1009);
        EXPECT_EQ(countRequests(api(kTokenPath)), 0);
        EXPECT_EQ(countRequests(api(kProbePath)), 1);
        EXPECT_EQ(login().token(), next);

        ASSERT_TRUE(cloud().resetControl());
        login().setToken(token);
        // A renewal answered 600 ms late, after the timer has switched sessions: refreshToken
        // reports failure and does not install "renewed".
        QJsonObject renewed { { QStringLiteral("code"), 0 },
            { QStringLiteral("data"), QJsonObject { { QStringLiteral("token"), QStringLiteral("renewed") } } },
            { QStringLiteral("delayMs"), 600 } };
        ASSERT_TRUE(queue(kTokenPath, renewed));
        QTimer::singleShot(200, [&] { login().setToken(next); });
        EXPECT_NE(net().refreshToken(nullptr), 0);
        EXPECT_EQ(login().token(), next);
        login().setToken(token);
    }

    ASSERT_TRUE(cloud().resetControl());
    ASSERT_TRUE(queue(kProbePath, expired));
    ASSERT_TRUE(queue(kProbePath, ok(QStringLiteral("again"))));
    // Another call renews the very token the probe sent while the probe waits. The core resends
    // with the renewed token without refreshing on its own, giving two probes and no refresh
    // request.
    QTimer::singleShot(200, [&] { login().renewToken(token, QStringLiteral("renewed-meanwhile")); });
    EXPECT_EQ(probe(), 0);
    EXPECT_EQ(countRequests(api(kTokenPath)), 0);
    EXPECT_EQ(countRequests(api(kProbePath)), 2);
    EXPECT_EQ(login().token(), QStringLiteral("renewed-meanwhile"));
    login().setToken(token);
}

TEST_F(RequestRecoveryTest, EmptyDeviceIdCases)
{
    // Without a device id, 5100006 is not recovered, and the code comes back after a single
    // request.
    ASSERT_TRUE(queue(kProbePath, code(5100006)));
    EXPECT_EQ(probe(), 5100006);
    EXPECT_EQ(cloud().requests().size(), 1);

    // The device token cannot be refreshed without an id; the re-send still happens once.
    ASSERT_TRUE(cloud().resetControl());
    // With 5200003 and no device id there is no jwtoken refresh, but the probe is still resent
    // once, for two requests in total.
    ASSERT_TRUE(queue(kProbePath, code(5200003)));
    ASSERT_TRUE(queue(kProbePath, ok(QStringLiteral("again"))));
    EXPECT_EQ(probe(), 0);
    EXPECT_EQ(countRequests(api(kProbePath)), 2);
    EXPECT_EQ(cloud().requests().size(), 2);
}

TEST_F(RequestRecoveryTest, ClockSkewWithoutDateIsAnOrdinaryReply)
{
    // Code 110012 without a date member is returned as is after one request, and the in-process
    // clock offset stays 0.
    ASSERT_TRUE(queue(kProbePath, code(110012)));
    QJsonObject reply;
    EXPECT_EQ(probe(&reply), 110012);
    EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 110012);
    EXPECT_EQ(cloud().requests().size(), 1);
    EXPECT_EQ(platform::clockOffsetMs(), 0);
}

// A client clock an hour off is refused as stale, corrected from the
// server's Date into the in-process offset, and the re-send is accepted,
// whatever the machine's time zone.
TEST_F(RequestRecoveryTest, ClockSkewWithDateCorrectsOffsetInAnyTimeZone)
{
    // TZ is saved and then set for each round, with tzset so the C library picks up each zone.
    const QByteArray previousTz = qgetenv("TZ");
    for (const char* zone : { "UTC0", "CST-8", "EST5EDT" }) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        tzset();
        ASSERT_TRUE(cloud().resetControl());
        // -3600 * 1000 ms puts the client's clock one hour off.
        platform::setClockOffsetMs(-3600 * 1000);
        QString jwtoken;
        EXPECT_EQ(net().refreshJwtoken(kDevice, &jwtoken), 0);
        EXPECT_FALSE(jwtoken.isEmpty());
        // Two jwtoken requests are expected: the refused stale one and the resend after
        // correction. Afterwards the offset must be within 5 s of zero.
        EXPECT_EQ(countRequests(api(kJwtokenPath)), 2);
        EXPECT_LT(std::llabs(platform::clockOffsetMs()), 5000);
    }
    qputenv("TZ", previousTz);
    tzset();
}

TEST_F(RequestRecoveryTest, ServerThatKeepsAskingForRecoveryDoesNotLoop)
{
    struct Case {
        int code;
        const QString* recoveryPath;
    };
    const Case cases[] = { { 1009, &kTokenPath }, { 5200003, &kJwtokenPath }, { 5100006, &kRegionsPath } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(cloud().resetControl());
        // The probe and the recovery path both answer the same code 50 times. The core still stops
        // after one recovery and one resend, then returns the code along with its reply.
        ASSERT_TRUE(queue(kProbePath, code(c.code), 50));
        ASSERT_TRUE(queue(*c.recoveryPath, code(c.code), 50));
        QJsonObject reply;
        EXPECT_EQ(probe(&reply, kDevice), c.code);
        EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), c.code);
        EXPECT_EQ(countRequests(api(kProbePath)), 2);
        EXPECT_EQ(countRequests(api(*c.recoveryPath)), 1);
    }

    // Stale time on every request with a Date that does not help.
    ASSERT_TRUE(cloud().resetControl());
    // A stale-time reply with a Date comes back on every request: after one resend, the code is
    // returned.
    ASSERT_TRUE(
        queue(kProbePath, QJsonObject { { QStringLiteral("code"), 110012 }, { QStringLiteral("date"), true } }, 50));
    EXPECT_EQ(probe(), 110012);
    EXPECT_EQ(countRequests(api(kProbePath)), 2);
}

TEST_F(RequestRecoveryTest, FailuresGiveTheFailureCode)
{
    struct Case {
        const char* what;
        QJsonObject reply;
    };
    // An HTTP status outside success, or a body that is not JSON, is truncated or is empty, counts
    // as a transport failure even when the JSON code is 0.
    const Case cases[] = {
        { "HTTP 500 with a JSON body", { { QStringLiteral("httpStatus"), 500 }, { QStringLiteral("code"), 0 } } },
        { "HTTP 302 with a JSON body", { { QStringLiteral("httpStatus"), 302 }, { QStringLiteral("code"), 0 } } },
        { "HTTP 404",
            { { QStringLiteral("httpStatus"), 404 }, { QStringLiteral("body"), QStringLiteral("missing") } } },
        { "body not JSON", { { QStringLiteral("body"), QStringLiteral("<html>oops</html>") } } },
        { "truncated JSON", { { QStringLiteral("body"), QStringLiteral("{\"code\":0,") } } },
        { "empty body", { { QStringLiteral("body"), QString() } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(queue(kProbePath, c.reply));
        // The untouched member must survive, showing that a failure leaves the caller's reply
        // object as it was.
        QJsonObject reply { { QStringLiteral("untouched"), true } };
        EXPECT_EQ(probe(&reply), ZRNetManager::kRequestFailed);
        EXPECT_TRUE(reply.value(QStringLiteral("untouched")).toBool());
    }
}

TEST_F(RequestRecoveryTest, ReplyBeyondTheWaitIsAFailure)
{
    // A 200 ms reply wait against a reply delayed by 1500 ms: the request must fail, and well
    // before that reply would arrive.
    net().setReplyWaitMs(200);
    ASSERT_TRUE(queue(kProbePath, QJsonObject { { QStringLiteral("code"), 0 }, { QStringLiteral("delayMs"), 1500 } }));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(probe(), ZRNetManager::kRequestFailed);
    EXPECT_LT(clock.elapsed(), 1400);
}

TEST_F(RequestRecoveryTest, UnreachableOrUntrustedServerIsAFailure)
{
    // Port 1 on the loopback address: nothing listens there.
    EXPECT_EQ(net().httpRequest(ZRNetManager::kGet, kProbePath, {}, nullptr, QString(),
                  QStringLiteral("https://127.0.0.1:1/api/"), true),
        ZRNetManager::kRequestFailed);

    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // The configured CA is removed so the demo cloud's certificate cannot verify. It is restored
    // before the request count is checked.
    const QJsonValue ca = config.GetValue(QStringLiteral("caCertificate"), QJsonValue());
    config.SetValue(QStringLiteral("caCertificate"), QJsonValue());
    ASSERT_TRUE(queue(kProbePath, code(0)));
    EXPECT_EQ(probe(), ZRNetManager::kRequestFailed);
    config.SetValue(QStringLiteral("caCertificate"), ca);
    EXPECT_EQ(cloud().requests().size(), 0) << "nothing may be sent to an unverified peer";
}

TEST_F(RequestRecoveryTest, EnvelopesWithoutAnIntegerCodeAreFailures)
{
    // A top-level array, a missing code, null, non-numeric text, a fractional number and an
    // envelope with no code each fail and leave the reply untouched.
    const char* const bodies[]
        = { "[1,2]", "{}", R"({"code":null})", R"({"code":"abc"})", R"({"code":1.5})", R"({"msg":"ok","data":{}})" };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(queue(kProbePath, QJsonObject { { QStringLiteral("body"), QString::fromLatin1(body) } }));
        QJsonObject reply { { QStringLiteral("untouched"), true } };
        EXPECT_EQ(probe(&reply), ZRNetManager::kRequestFailed);
        EXPECT_TRUE(reply.value(QStringLiteral("untouched")).toBool());
    }
}

// Some endpoints send the code as text; it means what the number means.
TEST_F(RequestRecoveryTest, ACodeSentAsTextCountsAsThatCode)
{
    // The text "3006" yields 3006, while the reply keeps the code as text.
    ASSERT_TRUE(queue(kProbePath, QJsonObject { { QStringLiteral("body"), QStringLiteral(R"({"code":"3006"})") } }));
    QJsonObject reply;
    EXPECT_EQ(probe(&reply), 3006);
    EXPECT_EQ(reply.value(QStringLiteral("code")).toString(), QStringLiteral("3006"));

    // The text "1009" triggers the same token refresh as the number, and the resend gets code 0.
    ASSERT_TRUE(queue(kProbePath, QJsonObject { { QStringLiteral("body"), QStringLiteral(R"({"code":"1009"})") } }));
    ASSERT_TRUE(queue(kProbePath, code(0)));
    EXPECT_EQ(probe(&reply), 0);
    EXPECT_EQ(countRequests(api(kTokenPath)), 1);
}

TEST_F(RequestRecoveryTest, RefreshOperationsRefuseEmptyInputAndKeepStateOnFailure)
{
    // Empty input returns kNotSent and sends nothing.
    EXPECT_EQ(net().refreshJwtoken(QString(), nullptr), ZRNetManager::kNotSent);
    EXPECT_EQ(net().fetchDcsUrl({}), ZRNetManager::kNotSent);
    EXPECT_EQ(cloud().requests().size(), 0);

    const QString token = login().token();
    // A token reply without a token is a failure, and the current token stays.
    ASSERT_TRUE(
        queue(kTokenPath, QJsonObject { { QStringLiteral("code"), 0 }, { QStringLiteral("data"), QJsonObject() } }));
    EXPECT_EQ(net().refreshToken(nullptr), ZRNetManager::kRequestFailed) << "a reply without a token renews nothing";
    EXPECT_EQ(login().token(), token);

    net().setDcsUrl(kDevice, QStringLiteral("https://kept/"));
    // An empty region list succeeds but keeps the address set just before.
    ASSERT_TRUE(
        queue(kRegionsPath, QJsonObject { { QStringLiteral("code"), 0 }, { QStringLiteral("data"), QJsonArray() } }));
    EXPECT_EQ(net().fetchDcsUrl({ kDevice }), 0);
    EXPECT_EQ(net().dcsUrl(kDevice), QStringLiteral("https://kept/"));

    // Each returned entry sets the address for its own macId.
    const QJsonArray two { QJsonObject { { QStringLiteral("macId"), QStringLiteral("a") },
                               { QStringLiteral("dcsUrl"), QStringLiteral("https://one") } },
        QJsonObject { { QStringLiteral("macId"), QStringLiteral("b") },
            { QStringLiteral("dcsUrl"), QStringLiteral("https://two") } } };
    ASSERT_TRUE(queue(kRegionsPath, QJsonObject { { QStringLiteral("code"), 0 }, { QStringLiteral("data"), two } }));
    EXPECT_EQ(net().fetchDcsUrl({ QStringLiteral("a"), QStringLiteral("b") }), 0);
    EXPECT_EQ(net().dcsUrl(QStringLiteral("a")), QStringLiteral("https://one"));
    EXPECT_EQ(net().dcsUrl(QStringLiteral("b")), QStringLiteral("https://two"));

    QString msg;
    // A token the cloud never issued gets 1011 from the refresh, and the token stays unchanged.
    login().setToken(QStringLiteral("never-issued"));
    EXPECT_EQ(net().refreshToken(&msg), 1011);
    EXPECT_EQ(login().token(), QStringLiteral("never-issued"));
}

} // namespace
