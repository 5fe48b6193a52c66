/*
 * Tests the gateway client against the demo cloud, covering what it sends, which answers it
 * returns and how it recovers. It checks the multipart parts and the VSS headers of an add-group
 * request, that a device the user does not own is refused, and the token refresh that comes before
 * one resend. It also covers the clock correction after a stale timestamp, signature checks,
 * timeouts, non-JSON bodies, and suspect alerts completed with member data. The gateway and the
 * local config are process-wide singletons, so TearDown puts back the reply wait and the test app
 * secret that single tests change. The demo cloud records each request and can be given queued
 * codes or replies for a path.
 */
#include "VssRequests.h"
#include "tests/cloud/DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "platform/ClockOffset.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "storeclient/PersonalNetMgr.h"
#include "webimage/MemberInfoModel.h"

#include <QJsonArray>

namespace {

// TearDown undoes the two singleton changes that tests make, restoring the reply wait and clearing
// the test app secret, before the base teardown runs.
class GatewayClientTest : public DemoCloudTest {
protected:
    void TearDown() override
    {
        gateway().setReplyWaitMs(PersonalNetMgr::kDefaultReplyWaitMs);
        Base::CSingleton<VnLocalConfig>::Instance().SetValue(QStringLiteral("vssTestAppSecret"), QJsonValue());
        DemoCloudTest::TearDown();
    }
    static PersonalNetMgr& gateway() { return Base::CSingleton<PersonalNetMgr>::Instance(); }
};

TEST_F(GatewayClientTest, AddGroupWithoutDevicesSendsTimeAndNameOnly)
{
    QJsonObject reply;
    ASSERT_EQ(gateway().addGroup(QStringLiteral("Shop floor"), {}, &reply), 0);
    EXPECT_EQ(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("groupName")).toString(),
        QStringLiteral("Shop floor"));

    const QJsonArray sent = cloud().requests(gw(QStringLiteral("group/addGroup")));
    ASSERT_EQ(sent.size(), 1);
    const QJsonArray parts = recordedParts(sent.first().toObject());
    // With no devices, only the name and time parts are sent, each as text/plain.
    ASSERT_EQ(parts.size(), 2);
    // Parts arrive in key order after "time": groupName, then time is first on the wire.
    QStringList names;
    for (const QJsonValue& part : parts) {
        names << part.toObject().value(QStringLiteral("name")).toString();
        EXPECT_EQ(part.toObject().value(QStringLiteral("contentType")).toString(), QStringLiteral("text/plain"));
    }
    // The names are sorted because this check is about which parts are present, not their order.
    names.sort();
    EXPECT_EQ(names, QStringList({ QStringLiteral("groupName"), QStringLiteral("time") }));
    const QJsonObject headers = sent.first().toObject().value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(headers.value(QStringLiteral("VSS-Nonce")).toString(), QStringLiteral("k185737"));
    EXPECT_EQ(headers.value(QStringLiteral("VSS-Sign")).toString().size(), 44);
}

// The empty id in the middle is left out, and the remaining ids are sent as one JSON part in their
// given order.
TEST_F(GatewayClientTest, AddGroupWithTwoDevicesSkipsEmptyIdsAndIsListed)
{
    QJsonObject reply;
    ASSERT_EQ(gateway().addGroup(QStringLiteral("Both doors"),
                  { QStringLiteral("zr-demo-0001"), QString(), QStringLiteral("zr-demo-0002") }, &reply),
        0);
    const QJsonArray parts = recordedParts(cloud().requests(gw(QStringLiteral("group/addGroup"))).first().toObject());
    QString deviceIds;
    for (const QJsonValue& part : parts) {
        if (part.toObject().value(QStringLiteral("name")).toString() == QLatin1String("deviceIds"))
            deviceIds = part.toObject().value(QStringLiteral("content")).toString();
    }
    EXPECT_EQ(deviceIds, QStringLiteral("{\"deviceIdList\":[\"zr-demo-0001\",\"zr-demo-0002\"]}"));

    QJsonObject all;
    // listed ends true only if a group named "Both doors" is found in the list holding exactly two
    // device ids.
    ASSERT_EQ(gateway().getAllGroup(&all), 0);
    bool listed = false;
    for (const QJsonValue& group : all.value(QStringLiteral("data")).toArray()) {
        const QJsonObject record = group.toObject();
        if (record.value(QStringLiteral("groupName")).toString() == QLatin1String("Both doors"))
            listed = record.value(QStringLiteral("deviceIdList")).toArray().size() == 2;
    }
    EXPECT_TRUE(listed);
}

TEST_F(GatewayClientTest, AddGroupWithForeignDeviceIsRefused)
{
    QJsonObject reply;
    // The cloud's code comes back both as the return value and in the reply envelope.
    EXPECT_EQ(gateway().addGroup(QStringLiteral("Foreign"), { QStringLiteral("not-mine") }, &reply), 3001);
    EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 3001);
}

TEST_F(GatewayClientTest, AnExpiredTokenIsRefreshedOnceBeforeTheOneResend)
{
    // A token the cloud has replaced since is really expired.
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const QString expired = login.token();
    // Forcing a refresh makes the cloud issue a new token, so the token saved before it is now
    // stale; putting it back sets up a real expiry.
    ASSERT_EQ(Base::CSingleton<ZRNetManager>::Instance().refreshToken(nullptr), 0);
    ASSERT_NE(login.token(), expired);
    login.setToken(expired);
    // The refresh count is taken as a baseline because earlier steps already refreshed.
    const int refreshesBefore = countRequests(api(QStringLiteral("user/login/refreshToken")));

    QJsonObject reply;
    EXPECT_EQ(gateway().httpRequest(QStringLiteral("appapi/group/addGroup"),
                  { { QStringLiteral("groupName"), QStringLiteral("Retry") } }, &reply, true),
        0);
    // Two requests: the one refused for the stale token and the single resend after one refresh.
    EXPECT_EQ(countRequests(gw(QStringLiteral("group/addGroup"))), 2);
    EXPECT_EQ(countRequests(api(QStringLiteral("user/login/refreshToken"))), refreshesBefore + 1);
    EXPECT_EQ(login.token(), cloud().currentToken(demoPhone()));
    EXPECT_EQ(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("groupName")).toString(),
        QStringLiteral("Retry"));

    // 1009 again after the re-send: that answer is returned and the caller gets no envelope.
    ASSERT_TRUE(cloud().queueCode(gw(QStringLiteral("group/addGroup")), 1009, 2));
    QJsonObject second;
    EXPECT_EQ(gateway().httpRequest(QStringLiteral("appapi/group/addGroup"),
                  { { QStringLiteral("groupName"), QStringLiteral("Retry") } }, &second, true),
        1009);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(countRequests(gw(QStringLiteral("group/addGroup"))), 4);

    // The refresh itself answered 1009 starts no second refresh.
    ASSERT_TRUE(cloud().queueCode(gw(QStringLiteral("group/addGroup")), 1009));
    // Only one refresh is made even though three 1009 answers wait for it. The single queued 1009
    // on addGroup is used by the first try, so the one resend still succeeds and the call returns
    // 0.
    ASSERT_TRUE(cloud().queueCode(api(QStringLiteral("user/login/refreshToken")), 1009, 3));
    const int refreshes = countRequests(api(QStringLiteral("user/login/refreshToken")));
    EXPECT_EQ(gateway().httpRequest(QStringLiteral("appapi/group/addGroup"),
                  { { QStringLiteral("groupName"), QStringLiteral("Retry") } }, &second, true),
        0);
    EXPECT_EQ(countRequests(api(QStringLiteral("user/login/refreshToken"))), refreshes + 1);
}

TEST_F(GatewayClientTest, StaleTimestampCorrectsTheClockAndResends)
{
    // An offset of minus one hour makes the sent timestamp stale. The client must resend once,
    // giving two requests, and leave its offset within five seconds of the cloud's clock.
    platform::setClockOffsetMs(-3600 * 1000);
    QJsonObject reply;
    EXPECT_EQ(gateway().addGroup(QStringLiteral("Late clock"), {}, &reply), 0);
    EXPECT_EQ(countRequests(gw(QStringLiteral("group/addGroup"))), 2);
    EXPECT_LT(std::llabs(platform::clockOffsetMs()), 5000);
}

TEST_F(GatewayClientTest, TamperedSignatureIsRefusedAndReportedAsFailure)
{
    // With a wrong secret the signature does not match, and the cloud's 1008 and its message come
    // back.
    Base::CSingleton<VnLocalConfig>::Instance().SetValue(
        QStringLiteral("vssTestAppSecret"), QStringLiteral("WrongSecret12345"));
    QJsonObject reply;
    EXPECT_EQ(gateway().addGroup(QStringLiteral("Tampered"), {}, &reply), 1008);
    EXPECT_EQ(reply.value(QStringLiteral("msg")).toString(), QStringLiteral("sign invalid"));

    // A correct request whose signature is altered on the way is refused too.
    Base::CSingleton<VnLocalConfig>::Instance().SetValue(QStringLiteral("vssTestAppSecret"), QJsonValue());
    ASSERT_EQ(gateway().addGroup(QStringLiteral("Original"), {}, &reply), 0);
    const QJsonObject sent = cloud().requests(gw(QStringLiteral("group/addGroup"))).last().toObject();
    const QJsonObject headers = sent.value(QStringLiteral("headers")).toObject();
    // Only the VSS headers are replayed, with the body rebuilt from the recorded parts under the
    // boundary X.
    QList<QPair<QByteArray, QByteArray>> replay;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().startsWith(QLatin1String("VSS-")))
            replay.append(qMakePair(it.key().toUtf8(), it.value().toString().toUtf8()));
    }
    replay.append(qMakePair(QByteArray("Content-Type"), QByteArray("multipart/form-data; boundary=X")));
    QByteArray body;
    for (const QJsonValue& part : recordedParts(sent)) {
        body += "--X\r\nContent-Type: text/plain\r\nContent-Disposition: form-data; name=\""
            + part.toObject().value(QStringLiteral("name")).toString().toUtf8() + "\"\r\n\r\n"
            + part.toObject().value(QStringLiteral("content")).toString().toUtf8() + "\r\n";
    }
    body += "--X--\r\n";
    // -1 stands for an answer without a code field.
    const auto codeOf = [&](const QList<QPair<QByteArray, QByteArray>>& headerList) {
        return cloud()
            .send("POST", gw(QStringLiteral("group/addGroup")), body, headerList)
            .json()
            .value(QStringLiteral("code"))
            .toInt(-1);
    };
    // The unchanged replay is accepted, so the 1008 below comes from the one altered character.
    EXPECT_EQ(codeOf(replay), 0);
    for (auto& [name, value] : replay) {
        // Swapping A and B always changes the first character of the signature, whatever it was.
        if (name == "VSS-Sign")
            value[0] = value[0] == 'A' ? 'B' : 'A';
    }
    EXPECT_EQ(codeOf(replay), 1008);
}

TEST_F(GatewayClientTest, TimeOutAndBrokenBodiesAreFailures)
{
    // A 300 ms wait against a reply delayed by 1200 ms makes the call time out, giving -1 and an
    // empty reply.
    gateway().setReplyWaitMs(300);
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), gw(QStringLiteral("group/addGroup")) },
        { QStringLiteral("code"), 0 }, { QStringLiteral("delayMs"), 1200 } }));
    QJsonObject reply;
    EXPECT_EQ(gateway().addGroup(QStringLiteral("Slow"), {}, &reply), -1);
    EXPECT_TRUE(reply.isEmpty());

    // The wait is restored first, so that the failure in the second half comes from the HTML body
    // and not from a timeout.
    gateway().setReplyWaitMs(PersonalNetMgr::kDefaultReplyWaitMs);
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), gw(QStringLiteral("group/getAllGroup")) },
        { QStringLiteral("httpStatus"), 200 }, { QStringLiteral("body"), QStringLiteral("<html>busy</html>") } }));
    EXPECT_EQ(gateway().httpRequest(QStringLiteral("appapi/group/getAllGroup"), {}, &reply, true),
        ZRNetManager::kRequestFailed);
    EXPECT_TRUE(reply.isEmpty());
}

TEST_F(GatewayClientTest, SuspectAlertsAreCompletedWithMemberData)
{
    // The two alerts come back completed: the first with the member's name and person id, the
    // second with a picture URL under the demo cloud's root and a location name.
    PersonalNetMgr::Members members;
    ASSERT_EQ(gateway().FetchSuspectAlertInfo(&members), 0);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->personId, QStringLiteral("person-0001"));
    EXPECT_EQ(members[0]->memberName, QStringLiteral("Li Na"));
    EXPECT_TRUE(members[1]->personPicUrl.startsWith(cloud().root()));
    EXPECT_EQ(members[1]->macName, QStringLiteral("Stock room"));
}

} // namespace
