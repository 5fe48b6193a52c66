/*
 * Tests the upload of usage statistics: ZRNetManager::addStatisticEvent posts an event, and the
 * demo cloud's control endpoint lists the events it accepted together with the user it deciphered
 * from the body. The server's list only grows during a run, so each test counts events before and
 * after its call instead of checking absolute sizes. The EventSign header is recomputed here from
 * the fixture's shared keys, and a wrong signing key or DES key set in VnLocalConfig must make the
 * server refuse the event.
 */
#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "foundation/ClientVersion.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A path relative to the API base; api() turns it into the full path the demo cloud records.
const QString kPath = QStringLiteral("event/statistic/addEvent");

ZRNetManager& net()
{
    return Base::CSingleton<ZRNetManager>::Instance();
}

// Hashes the Latin-1 bytes of the text; toHex gives lowercase hex, which the header is compared
// against.
QString md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

} // namespace

class StatisticsUploadTest : public DemoCloudTest {
protected:
    // Events the server accepted, with the user it deciphered.
    static QJsonArray acceptedEvents()
    {
        // Reads the list afresh on every call, so a size taken before an upload and one taken
        // after it differ by exactly the events accepted in between.
        return cloud()
            .send("GET", QStringLiteral("control/statistics"))
            .json()
            .value(QStringLiteral("events"))
            .toArray();
    }
    // The appKey and signKey the demo cloud also uses, read from its fixture data.
    static QJsonObject keys() { return cloud().fixtureData().value(QStringLiteral("statistics")).toObject(); }
};

TEST_F(StatisticsUploadTest, ServerAcceptsTheEventSignAndDeciphersTheUser)
{
    const int before = acceptedEvents().size();
    net().addStatisticEvent(QStringLiteral("pcpersonal_set"), 1234, QStringLiteral("zr-demo-0001"));

    const QJsonArray events = acceptedEvents();
    ASSERT_EQ(events.size(), before + 1);
    const QJsonObject event = events.last().toObject();
    EXPECT_EQ(event.value(QStringLiteral("eventId")).toString(), QStringLiteral("pcpersonal_set"));
    // The duration is sent as 1234 and comes back as the string "1234".
    EXPECT_EQ(event.value(QStringLiteral("eventDuration")).toString(), QStringLiteral("1234"));
    EXPECT_EQ(event.value(QStringLiteral("deviceId")).toString(), QStringLiteral("zr-demo-0001"));
    EXPECT_EQ(event.value(QStringLiteral("phone")).toString(), demoPhone());

    // The header signature, computed here from the shared keys.
    const QJsonObject headers
        = cloud().requests(api(kPath)).last().toObject().value(QStringLiteral("headers")).toObject();
    const QString timestamp = headers.value(QStringLiteral("Timestamp")).toString();
    // Two rounds of MD5: first over appKey:signKey, then over that hex digest, a colon and the
    // request's Timestamp header. A stale or altered timestamp therefore changes the sign.
    const QString first = md5Hex(keys().value(QStringLiteral("appKey")).toString() + QLatin1Char(':')
        + keys().value(QStringLiteral("signKey")).toString());
    EXPECT_EQ(headers.value(QStringLiteral("EventSign")).toString(), md5Hex(first + QLatin1Char(':') + timestamp));
    EXPECT_EQ(headers.value(QStringLiteral("AppKey")).toString(), keys().value(QStringLiteral("appKey")).toString());
    EXPECT_EQ(
        headers.value(QStringLiteral("DeviceId")).toString(), Base::CSingleton<ZRHttpData>::Instance().getDeviceId());
    EXPECT_EQ(headers.value(QStringLiteral("Version")).toString(), QString::fromLatin1(vn::kClientVersion));
    EXPECT_FALSE(headers.value(QStringLiteral("OsVersion")).toString().isEmpty());
    // The body never names the user in plain.
    EXPECT_FALSE(
        cloud().requests(api(kPath)).last().toObject().value(QStringLiteral("body")).toString().contains(demoPhone()));
}

TEST_F(StatisticsUploadTest, BeforeLoginTheUserIdIsEmpty)
{
    // An empty phone stands for a user who has not logged in.
    Base::CSingleton<ZRHttpData>::Instance().setPhone(QString());
    const int before = acceptedEvents().size();
    net().addStatisticEvent(QStringLiteral("pc_login"), 0, QString());
    ASSERT_EQ(acceptedEvents().size(), before + 1);
    const QJsonObject body = QJsonDocument::fromJson(
        cloud().requests(api(kPath)).last().toObject().value(QStringLiteral("body")).toString().toUtf8())
                                 .object();
    // The userId key is sent with an empty value rather than left out, and no "extra" key is
    // added.
    EXPECT_TRUE(body.contains(QStringLiteral("userId")));
    EXPECT_EQ(body.value(QStringLiteral("userId")).toString(), QString());
    EXPECT_FALSE(body.contains(QStringLiteral("extra")));
}

TEST_F(StatisticsUploadTest, ServerRefusesAWrongSigningKeyOrDesKey)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    for (const char* key : { "statisticsSignKey", "statisticsDesKey" }) {
        SCOPED_TRACE(key);
        // Resets the request log each round, so the count below sees only this round's upload.
        ASSERT_TRUE(cloud().resetControl());
        // left() trims the 32 f's to 8 characters for the DES key and keeps all 32 for the signing
        // key.
        config.SetValue(QString::fromLatin1(key),
            QStringLiteral("ffffffffffffffffffffffffffffffff")
                .left(QLatin1String(key) == QLatin1String("statisticsDesKey") ? 8 : 32));
        const int before = acceptedEvents().size();
        net().addStatisticEvent(QStringLiteral("pc_login"), 0, QString());
        // The key is set back to an empty value before the checks, so a failed check cannot carry
        // a wrong key into later tests.
        config.SetValue(QString::fromLatin1(key), QJsonValue());
        EXPECT_EQ(acceptedEvents().size(), before);
        // Exactly one request reached the path: the client sends a refused event once and does not
        // retry it.
        EXPECT_EQ(countRequests(api(kPath)), 1);
    }
}
