/*
 * Exercises DigitalStoreManager against the demo cloud set up by DemoCloudTest. Each test calls a
 * store operation through the singleton, then checks three things: the return code, the data
 * written into caller-owned objects, and what the demo cloud recorded for the request. Recorded
 * requests are looked up by gateway path with gw(), and multipart bodies are decoded with
 * recordedParts(). Some tests first steer the fixture to reach the manager's failure paths, by
 * queuing a canned reply, changing the version offer or shifting the client clock.
 */
#include "VssRequests.h"
#include "tests/cloud/DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "platform/ClockOffset.h"
#include "storeclient/DigitalStoreManager.h"
#include "tests/support/LogCapture.h"
#include "webimage/MemberInfoModel.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

class StoreClientTest : public DemoCloudTest {
protected:
    // Returns the process-wide manager, so settings survive from test to test; a test that
    // shortens the reply wait must set it back, as MissingEnvelopeIsAFailureNotSuccess does.
    static DigitalStoreManager& store() { return Base::CSingleton<DigitalStoreManager>::Instance(); }

    // Every field except personId stays at its default, so a non-empty name after a fetch proves
    // the fetch filled it in.
    static std::shared_ptr<MemberInfoModel> member(const QString& personId)
    {
        auto record = std::make_shared<MemberInfoModel>();
        record->personId = personId;
        return record;
    }
};

TEST_F(StoreClientTest, MemberAlertIsMergedIntoMatchingRecords)
{
    // The second record's id is not in the request list, so it checks that only records whose
    // personId comes back in the reply are filled.
    DigitalStoreManager::Members members { member(QStringLiteral("person-0002")), member(QStringLiteral("stranger")) };
    ASSERT_EQ(store().FetchMemberAlertInfo(&members, { QStringLiteral("person-0002") }), 0);
    EXPECT_EQ(members[0]->memberName, QStringLiteral("Wang Wei"));
    EXPECT_EQ(members[0]->memberId, QStringLiteral("member-0002"));
    EXPECT_EQ(members[0]->gender, 1);
    EXPECT_EQ(members[0]->additional, QStringLiteral("birthday gift"));
    EXPECT_TRUE(members[1]->memberName.isEmpty());

    // A list that names nobody known: no data, records untouched.
    DigitalStoreManager::Members unknown { member(QStringLiteral("nobody")) };
    // -1 means the reply carried no member data for the listed id.
    EXPECT_EQ(store().FetchMemberAlertInfo(&unknown, { QStringLiteral("nobody") }), -1);
    EXPECT_TRUE(unknown[0]->memberName.isEmpty());

    // Several ids all travel.
    DigitalStoreManager::Members both { member(QStringLiteral("person-0001")), member(QStringLiteral("person-0002")) };
    // Each record gets its own card number, showing that each id was sent and each reply entry
    // went to the record with that id.
    ASSERT_EQ(store().FetchMemberAlertInfo(&both, { QStringLiteral("person-0001"), QStringLiteral("person-0002") }), 0);
    EXPECT_EQ(both[0]->cardNum, QStringLiteral("VIP-0001"));
    EXPECT_EQ(both[1]->cardNum, QStringLiteral("VIP-0002"));
}

TEST_F(StoreClientTest, UpdatedPointsAreReadBackAndTheFormIsBare)
{
    ASSERT_EQ(store().updateMember(QStringLiteral("member-0001"), 135), 0);
    // The demo cloud's record of the update request, whose body holds the parts as the server
    // parsed them.
    const QJsonArray parts
        = recordedParts(cloud().requests(gw(QStringLiteral("member/updateMember"))).first().toObject());
    ASSERT_EQ(parts.size(), 2);
    // Bare part names are not read by the server's HTTP layer; the types show the wire form.
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("name")).toString(), QString());
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("content")).toString(), QStringLiteral("member-0001"));
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("contentType")).toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("content")).toString(), QStringLiteral("135"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("contentType")).toString(), QString());

    // Reading the member back through a different call shows the server stored the 135 points
    // rather than just acknowledging them.
    DigitalStoreManager::Members members { member(QStringLiteral("person-0001")) };
    ASSERT_EQ(store().FetchMemberAlertInfo(&members, { QStringLiteral("person-0001") }), 0);
    EXPECT_EQ(members[0]->points, 135);

    // An unknown member id and a negative point count are refused with distinct codes, which
    // updateMember returns as it gets them.
    EXPECT_EQ(store().updateMember(QStringLiteral("member-9999"), 1), 3002);
    EXPECT_EQ(store().updateMember(QStringLiteral("member-0001"), -5), 1002);
}

TEST_F(StoreClientTest, VersionCheckOffersTheNewerReleaseWithItsInstallerHash)
{
    // Prompt mode makes the cloud offer release 1.1.0 with an installer hash.
    ASSERT_TRUE(cloud().setVersionOffer({ { "mode", "prompt" } }));
    QJsonObject reply;
    ASSERT_EQ(store().checkVersionUpdate(&reply), 0);
    QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("canUpdate")), QJsonValue(1));
    EXPECT_EQ(data.value(QStringLiteral("isPrompt")), QJsonValue(1));
    EXPECT_EQ(data.value(QStringLiteral("isForce")), QJsonValue(0));
    EXPECT_EQ(data.value(QStringLiteral("latestVersion")).toString(), QStringLiteral("1.1.0"));
    // The installer is served by the demo cloud itself; mid(1) drops the URL path's leading slash,
    // because root() already ends with one.
    EXPECT_TRUE(data.value(QStringLiteral("appUrl")).toString().startsWith(cloud().root()));
    EXPECT_FALSE(data.value(QStringLiteral("updateDescription")).toString().isEmpty());
    const QString path = QUrl(data.value(QStringLiteral("appUrl")).toString()).path();
    const QByteArray installer = cloud().send("GET", path.mid(1)).body;
    // The advertised sha256 must equal the hex SHA-256 of the bytes actually served at appUrl.
    EXPECT_EQ(data.value(QStringLiteral("sha256")).toString(),
        QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()));

    // Force mode swaps the two flags, and withHash false removes the sha256 key entirely rather
    // than leaving it empty.
    ASSERT_TRUE(cloud().setVersionOffer({ { "mode", "force" }, { "withHash", false } }));
    ASSERT_EQ(store().checkVersionUpdate(&reply), 0);
    data = reply.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("isForce")), QJsonValue(1));
    EXPECT_EQ(data.value(QStringLiteral("isPrompt")), QJsonValue(0));
    EXPECT_FALSE(data.contains(QStringLiteral("sha256")));

    ASSERT_TRUE(cloud().resetControl());
    ASSERT_EQ(store().checkVersionUpdate(&reply), 0);
    EXPECT_EQ(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("canUpdate")), QJsonValue(0))
        << "the fixture offers nothing until asked";
}

TEST_F(StoreClientTest, VersionCheckLogsNoToken)
{
    const QString token = Base::CSingleton<ZRHttpData>::Instance().token();
    // A token longer than eight characters makes the absence check meaningful, since a very short
    // string could turn up in the log by chance.
    ASSERT_GT(token.size(), 8);
    vntest::LogCapture capture;
    SetLogLevel(0);
    QJsonObject reply;
    ASSERT_EQ(store().checkVersionUpdate(&reply), 0);
    // This first check proves something was captured, so the token check below cannot pass just
    // because nothing was logged.
    EXPECT_NE(capture.text().find("checkVersionUpdate"), std::string::npos) << "the check was logged";
    EXPECT_EQ(capture.text().find(token.toStdString()), std::string::npos);
}

TEST_F(StoreClientTest, NoticeSettingRoundTripOverGetAndPost)
{
    QString msg;
    ASSERT_EQ(store().setWeixinPush(1, &msg), 0);
    EXPECT_EQ(msg, QStringLiteral("success"));
    QJsonObject reply;
    ASSERT_EQ(store().getWeixinPush(&reply, &msg), 0);
    EXPECT_EQ(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("status")).toInt(), 1);
    ASSERT_EQ(store().setWeixinPush(0, &msg), 0);
    ASSERT_EQ(store().getWeixinPush(&reply, &msg), 0);
    EXPECT_EQ(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("status")).toInt(), 0);
    // Only 0 and 1 are accepted; 2 is refused with code 1002.
    EXPECT_EQ(store().setWeixinPush(2, &msg), 1002);

    const QJsonObject get = cloud().requests(gw(QStringLiteral("setting/getWeixinPush"))).first().toObject();
    EXPECT_EQ(get.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    // The read carries a five-character nonce, the store nonce format checked in VssSignerTest.
    const QString nonce = get.value(QStringLiteral("headers")).toObject().value(QStringLiteral("VSS-Nonce")).toString();
    EXPECT_EQ(nonce.size(), 5);
    // The write sends its status as a single text/plain part.
    const QJsonArray setParts
        = recordedParts(cloud().requests(gw(QStringLiteral("setting/setWeixinPush"))).first().toObject());
    ASSERT_EQ(setParts.size(), 1);
    EXPECT_EQ(setParts[0].toObject().value(QStringLiteral("content")).toString(), QStringLiteral("1"));
    EXPECT_EQ(setParts[0].toObject().value(QStringLiteral("contentType")).toString(), QStringLiteral("text/plain"));
}

TEST_F(StoreClientTest, ProductIdOfOwnDeviceOnly)
{
    QString productId;
    ASSERT_EQ(store().getDeviceProductId(QStringLiteral("zr-demo-0001"), &productId), 0);
    EXPECT_EQ(productId, QStringLiteral("prod-cam-a1"));
    productId.clear();
    // A device id outside the account returns 3001 and leaves the output string untouched, which
    // the clear() above makes visible.
    EXPECT_EQ(store().getDeviceProductId(QStringLiteral("sdk-demo-0001"), &productId), 3001);
    EXPECT_TRUE(productId.isEmpty());
}

TEST_F(StoreClientTest, MissingEnvelopeIsAFailureNotSuccess)
{
    // A 300 ms wait against a 1200 ms server delay forces a timeout, which must come back as
    // kRequestFailed even though the late reply would carry code 0.
    store().setReplyWaitMs(300);
    ASSERT_TRUE(
        cloud().queueReply(QJsonObject { { QStringLiteral("path"), gw(QStringLiteral("device/getDeviceProductId")) },
            { QStringLiteral("code"), 0 }, { QStringLiteral("delayMs"), 1200 } }));
    QString productId;
    EXPECT_EQ(store().getDeviceProductId(QStringLiteral("zr-demo-0001"), &productId), ZRNetManager::kRequestFailed);
    // Restored before the next steps so they are not cut short by the 300 ms wait.
    store().setReplyWaitMs(DigitalStoreManager::kDefaultReplyWaitMs);

    // A 502 answer with an HTML body has no JSON envelope at all.
    ASSERT_TRUE(cloud().queueReply(QJsonObject {
        { QStringLiteral("path"), gw(QStringLiteral("setting/getWeixinPush")) }, { QStringLiteral("httpStatus"), 502 },
        { QStringLiteral("body"), QStringLiteral("<html>bad gateway</html>") } }));
    QJsonObject reply;
    QString msg;
    EXPECT_EQ(store().getWeixinPush(&reply, &msg), ZRNetManager::kRequestFailed);
    // With no envelope there is no message either; msg is not filled from the HTML body.
    EXPECT_TRUE(msg.isEmpty());

    // An envelope without an integer code, or one in an HTTP error, claims nothing.
    const QJsonObject unusable[] = { { { QStringLiteral("body"), QStringLiteral("{}") } },
        { { QStringLiteral("body"), QStringLiteral(R"({"code":"abc"})") } },
        { { QStringLiteral("httpStatus"), 500 }, { QStringLiteral("code"), 0 } } };
    // Each canned reply is queued once for each endpoint, so a write and a read are both checked
    // against the same unusable envelope.
    for (const QJsonObject& canned : unusable) {
        // Names the canned reply in any failure message, since the three cases otherwise fail
        // alike.
        SCOPED_TRACE(QJsonDocument(canned).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject push = canned;
        push.insert(QStringLiteral("path"), gw(QStringLiteral("setting/setWeixinPush")));
        ASSERT_TRUE(cloud().queueReply(push));
        EXPECT_EQ(store().setWeixinPush(1, &msg), ZRNetManager::kRequestFailed);
        QJsonObject product = canned;
        product.insert(QStringLiteral("path"), gw(QStringLiteral("device/getDeviceProductId")));
        ASSERT_TRUE(cloud().queueReply(product));
        EXPECT_EQ(store().getDeviceProductId(QStringLiteral("zr-demo-0001"), &productId), ZRNetManager::kRequestFailed);
    }
}

TEST_F(StoreClientTest, StaleStoreRequestIsRefused)
{
    // Puts the client clock one hour behind (-3600 × 1000 ms), so its request time is stale; the
    // server refuses with 110012 and the message is not "success".
    platform::setClockOffsetMs(-3600 * 1000);
    QString msg;
    EXPECT_EQ(store().setWeixinPush(1, &msg), 110012);
    EXPECT_NE(msg, QStringLiteral("success"));
}

} // namespace
