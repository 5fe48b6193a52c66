/*
 * Runs ZRNetManager's live-address calls against the demo cloud fixture. Each test seeds the
 * camera cache with a device record, calls the manager, and then checks two things: what the
 * fixture recorded (paths, headers, query keys) and what the output arguments now hold. A cached
 * base address sends the request straight to the live endpoint. An empty one makes the manager
 * first ask the regions endpoint for the device's data-service address. Signed playback addresses
 * are checked by replaying them through the fixture, which answers 302 when the signature holds
 * and 403 when any signed part was changed.
 */
#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "tests/support/Wait.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace {

// The device most tests use. It must be listed under "devices" in the fixture data, or cacheDevice
// stores an empty token for it.
const QString kDevice = QStringLiteral("zr-demo-0001");
// Both paths are relative to the API root and go through api() before they are matched against
// recorded requests.
const QString kLivePath = QStringLiteral("dcs/device/getLiveAddress");
const QString kRegionsPath = QStringLiteral("fusion/appManage/getCameraCurrentRegions");

// Every call goes to the one process-wide manager, so state left by one call, such as an address
// stored with setDcsUrl, is seen by the next.
ZRNetManager& net()
{
    return Base::CSingleton<ZRNetManager>::Instance();
}

} // namespace

class LiveAddressTest : public DemoCloudTest {
protected:
    // Scans the fixture's "devices" array by macId. It returns an empty object when nothing
    // matches, so an unknown id gives an empty jwtoken instead of a failure.
    static QJsonObject fixtureDevice(const QString& id)
    {
        for (const QJsonValue& value : cloud().fixtureData().value(QStringLiteral("devices")).toArray()) {
            if (value.toObject().value(QStringLiteral("macId")).toString() == id)
                return value.toObject();
        }
        return {};
    }
    // A cached second-platform device with its current device token.
    static void cacheDevice(const QString& id, const QString& baseUrl)
    {
        CameraInfo info;
        info.deviceId = id;
        info.factoryType = 3;
        info.baseUrl = baseUrl;
        // The token is taken from the fixture so that the first test can compare the header the
        // manager sent with the cached record.
        info.jwtoken = fixtureDevice(id).value(QStringLiteral("jwtoken")).toString();
        SetCameraInfo(id, info);
    }
    // The signed address as a player would open it: status and redirect target.
    static vntest::DemoCloudFixture::RawReply open(const QString& signedUrl)
    {
        // Cuts the fixture root off the front of the absolute signed URL so that send() gets a
        // root-relative target. This assumes signedUrl starts with cloud().root().
        return cloud().send("GET", signedUrl.mid(cloud().root().size()));
    }
};

TEST_F(LiveAddressTest, DeviceWithBaseAddressAsksItsDataServiceDirectly)
{
    // The base address points at the fixture's own api/ path. The manager should therefore call
    // the live endpoint at once and never the regions endpoint, which the check on the regions
    // count confirms.
    cacheDevice(kDevice, cloud().root() + QStringLiteral("api"));
    QString url;
    // -1 is a sentinel that only a successful reply overwrites. The test expects 30 after the
    // call.
    int timeout = -1;
    ASSERT_EQ(net().fetchLiveAddress(kDevice, &url, &timeout), 0);
    EXPECT_EQ(url, cloud().root() + QStringLiteral("live/") + kDevice + QStringLiteral(".flv"));
    EXPECT_EQ(timeout, 30);
    EXPECT_EQ(countRequests(api(kRegionsPath)), 0);

    // The headers recorded for the latest live request must carry the device's cached token.
    const QJsonObject request = cloud().requests(api(kLivePath)).last().toObject();
    EXPECT_EQ(
        request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("AuthorizationJwtoken")).toString(),
        GetCameraInfo(kDevice).jwtoken);
    // Keys are collected in wire order. The expected list is alphabetical, so the query goes out
    // sorted by key.
    QStringList keys;
    for (const auto& [key, value] : wirePairs(queryOf(request)))
        keys << key;
    EXPECT_EQ(keys,
        (QStringList { QStringLiteral("macId"), QStringLiteral("nonce"), QStringLiteral("sign"), QStringLiteral("time"),
            QStringLiteral("userId") }));
    EXPECT_EQ(net().keepLiveAddress(kDevice), 0);
}

TEST_F(LiveAddressTest, DeviceWithoutBaseAddressFetchesItsOwnFirstAndTheRecordStaysAsItWas)
{
    // An empty baseUrl forces the regions lookup first. The record is then checked to be
    // unchanged, so the looked-up address is kept by the manager, not written back to the cache.
    cacheDevice(kDevice, QString());
    QString url;
    int timeout = 0;
    ASSERT_EQ(net().fetchLiveAddress(kDevice, &url, &timeout), 0);
    EXPECT_TRUE(url.endsWith(kDevice + QStringLiteral(".flv")));
    ASSERT_EQ(countRequests(api(kRegionsPath)), 1);
    // The regions request has a JSON body whose macIds member carries the single id as a plain
    // string.
    const QJsonObject body = QJsonDocument::fromJson(
        cloud().requests(api(kRegionsPath)).first().toObject().value(QStringLiteral("body")).toString().toUtf8())
                                 .object();
    EXPECT_EQ(body.value(QStringLiteral("macIds")).toString(), kDevice);
    EXPECT_TRUE(GetCameraInfo(kDevice).baseUrl.isEmpty());
}

TEST_F(LiveAddressTest, AnotherDevicesAddressIsNeverTaken)
{
    // An address is pre-seeded for the second device so the test can show that a reply naming only
    // that device neither overwrites it nor is given to kDevice.
    net().setDcsUrl(QStringLiteral("zr-demo-0002"), QStringLiteral("https://elsewhere.invalid/"));
    const QJsonArray foreign { QJsonObject { { QStringLiteral("macId"), QStringLiteral("zr-demo-0002") },
        { QStringLiteral("dcsUrl"), QStringLiteral("https://wrong.invalid") } } };
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), api(kRegionsPath) },
        { QStringLiteral("code"), 0 }, { QStringLiteral("data"), foreign } }));
    // The result is still 0: a reply that omits the asked device is not an error, and that device
    // simply gets no address.
    EXPECT_EQ(net().fetchDcsUrl({ kDevice }), 0);
    EXPECT_TRUE(net().dcsUrl(kDevice).isEmpty());
    EXPECT_EQ(net().dcsUrl(QStringLiteral("zr-demo-0002")), QStringLiteral("https://elsewhere.invalid/"));
}

TEST_F(LiveAddressTest, PlatformCodesComeBackAndLeaveTheOutputsAlone)
{
    cacheDevice(kDevice, cloud().root() + QStringLiteral("api"));
    // Each queued code comes back unchanged as the result. The url and timeout are pre-filled so
    // the checks can prove that failures write neither.
    for (int code : { 3010, 5100002, 3006 }) {
        ASSERT_TRUE(cloud().queueCode(api(kLivePath), code));
        QString url = QStringLiteral("old");
        int timeout = 7;
        EXPECT_EQ(net().fetchLiveAddress(kDevice, &url, &timeout), code);
        EXPECT_EQ(url, QStringLiteral("old"));
        EXPECT_EQ(timeout, 7);
    }
}

TEST_F(LiveAddressTest, UnknownDeviceIsRefusedWithoutAddingACacheRecord)
{
    QString url;
    int timeout = 0;
    // For an unknown id, fetch and token refresh both fail and buildBaseHeaders is only called.
    // None of the three may create a cache record, as the final check shows.
    EXPECT_NE(net().fetchLiveAddress(QStringLiteral("zr-unknown"), &url, &timeout), 0);
    EXPECT_NE(net().refreshJwtoken(QStringLiteral("zr-unknown"), nullptr), 0);
    net().buildBaseHeaders(QStringLiteral("zr-unknown"));
    EXPECT_TRUE(GetAllCameraInfo().empty());
}

TEST_F(LiveAddressTest, SignedStreamAddressIsAcceptedAndATamperedOneRefused)
{
    cacheDevice(kDevice, cloud().root() + QStringLiteral("api"));
    QString url;
    int timeout = 0;
    ASSERT_EQ(net().fetchLiveAddress(kDevice, &url, &timeout), 0);
    const QString signedUrl = net().buildSignedPlaybackUrl(url, kDevice);
    const QUrlQuery query(QUrl(signedUrl).query());
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    // The expected order is byte-wise, with capitals before lower case, not case-insensitive.
    EXPECT_EQ(keys,
        (QStringList { QStringLiteral("AppName"), QStringLiteral("AuthorizationToken"), QStringLiteral("DeviceId"),
            QStringLiteral("mac_id"), QStringLiteral("nonce"), QStringLiteral("sign"), QStringLiteral("time") }));

    const auto accepted = open(signedUrl);
    EXPECT_EQ(accepted.httpStatus, 302);

    const QString nonce = query.queryItemValue(QStringLiteral("nonce"));
    // Builds a different nonce that keeps four digits: 4321 becomes 4322, and 9999 wraps to 1000.
    const QString otherNonce = QString::number(nonce.toInt() == 9999 ? 1000 : nonce.toInt() + 1);
    // Each variant changes one signed input (the nonce, the mac_id parameter or the stream path)
    // while keeping the old sign.
    const QString tampered[] = {
        QString(signedUrl).replace(QStringLiteral("nonce=") + nonce, QStringLiteral("nonce=") + otherNonce),
        QString(signedUrl).replace(QStringLiteral("mac_id=") + kDevice, QStringLiteral("mac_id=zr-demo-0002")),
        QString(signedUrl).replace(QStringLiteral("/live/") + kDevice, QStringLiteral("/live/zr-demo-0002")),
    };
    for (const QString& bad : tampered) {
        SCOPED_TRACE(bad.toStdString());
        // This catches a replace() that found nothing, which would leave a valid URL and make the
        // 403 check meaningless.
        ASSERT_NE(bad, signedUrl);
        EXPECT_EQ(open(bad).httpStatus, 403);
    }
}

TEST_F(LiveAddressTest, AddressWithAQueryIsJoinedWithAmpersandAndStillAccepted)
{
    // A token with "+" and "/" travels escaped but is signed as it is.
    Base::CSingleton<ZRHttpData>::Instance().setToken(cloud().currentToken(demoPhone()));
    const QString base = cloud().root() + QStringLiteral("live/") + kDevice + QStringLiteral(".flv?quality=hd");
    const QString signedUrl = net().buildSignedPlaybackUrl(base, kDevice);
    // The base already has a query, so exactly one '?' shows that the signing parameters were
    // joined with '&'.
    EXPECT_EQ(signedUrl.count(QLatin1Char('?')), 1);
    EXPECT_TRUE(signedUrl.startsWith(base + QStringLiteral("&AppName=RO_Davadade&")));
    const QString token = Base::CSingleton<ZRHttpData>::Instance().token();
    // The URL carries the token percent-encoded. The fixture's 302 below shows the signature was
    // computed over the raw token.
    EXPECT_TRUE(signedUrl.contains(
        QStringLiteral("AuthorizationToken=") + QString::fromLatin1(QUrl::toPercentEncoding(token))));
    EXPECT_EQ(open(signedUrl).httpStatus, 302);
}

TEST_F(LiveAddressTest, PrefetchAsksForEachNamedDeviceInOrder)
{
    const QString second = QStringLiteral("zr-demo-0002");
    cacheDevice(kDevice, cloud().root() + QStringLiteral("api"));
    cacheDevice(second, cloud().root() + QStringLiteral("api"));
    // The null and the empty id are skipped, and the remaining devices are requested in list
    // order.
    net().prefetchLiveAddresses({ kDevice, QString(), second, QStringLiteral("") });
    QStringList asked;
    for (const QJsonValue& request : cloud().requests(api(kLivePath))) {
        for (const auto& [key, value] : wirePairs(queryOf(request.toObject()))) {
            if (key == QLatin1String("macId"))
                asked << value;
        }
    }
    EXPECT_EQ(asked, (QStringList { kDevice, second }));
}

TEST_F(LiveAddressTest, FiredRequestGoesOutWithoutBeingAwaited)
{
    const QString path = QStringLiteral("/files/small.bin");
    // path.mid(1) drops the leading slash because root() already ends with one. The recorded path
    // keeps the slash.
    EXPECT_EQ(net().fireGetRequest(cloud().root() + path.mid(1)), 0);
    // The call returns before the request is served, so the test polls the fixture for up to 5000
    // ms instead of checking at once.
    EXPECT_TRUE(vntest::waitUntil([&] { return countRequests(path) == 1; }, 5000));
    // A file or ftp scheme, unparsable text and an empty string must each return kNotSent.
    for (const QString& refused : { QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x"),
             QStringLiteral("not an address"), QString() })
        EXPECT_EQ(net().fireGetRequest(refused), ZRNetManager::kNotSent) << qPrintable(refused);
}
