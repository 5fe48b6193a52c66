// Device list and renaming, device facts, configuration, snapshots, pan and
// tilt, and inspection orders.
#include "EndpointTest.h"

#include "devicerecords/CameraInfoCache.h"
#include "devicerecords/ZRDeviceAbilitySet.h"
#include "devicerecords/ZRDeviceChannel.h"
#include "devicerecords/ZRDeviceConfig.h"
#include "devicerecords/ZRVideoEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// API paths of the endpoints under test; recorded requests and queued replies are looked up by
// them.
const QString kList = QStringLiteral("camera/tessaline/v3/cam/list_new");
const QString kRename = QStringLiteral("camera/tessaline/v3/camerashot/reset");
const QString kSetConfig = QStringLiteral("dcs/device/setConfig");
const QString kPtz = QStringLiteral("dcs/device/ptzControl");
const QString kCap = QStringLiteral("dcs/device/macCap");
const QString kOrders = QStringLiteral("ai/package/order/deviceList");
const QString kSnapshot = QStringLiteral("dcs/device/cam/snapshot");

class DeviceEndpointsTest : public EndpointTest {
protected:
    // Returns an empty string when the list has no device with this mac_id, and also marks the
    // test failed if fetching the list fails.
    static QString listedName(const QString& macId)
    {
        QJsonObject list;
        EXPECT_EQ(net().fetchCameraList(demoPhone(), list), 0);
        for (const QJsonValue& device : list.value("data").toArray()) {
            if (device.toObject().value("mac_id").toString() == macId)
                return device.toObject().value("mac_name").toString();
        }
        return QString();
    }

    static QJsonObject sentConfig()
    {
        return QJsonDocument::fromJson(valueOf(formPairs(kSetConfig), QStringLiteral("body")).toUtf8()).object();
    }
};

TEST_F(DeviceEndpointsTest, DeviceListQueryAndReply)
{
    QJsonObject list;
    ASSERT_EQ(net().fetchCameraList(demoPhone(), list), 0);
    const Pairs query = queryPairs(kList);
    QStringList keys = keysOf(query);
    // nonce, sign and time change on every call, so only the remaining names are compared; they
    // must appear in alphabetical order, as sent.
    for (const char* added : { "nonce", "sign", "time" })
        keys.removeOne(QLatin1String(added));
    EXPECT_EQ(keys, QStringList({ "number", "page", "search", "user_id" }));
    // number is sent with an empty value rather than left out.
    EXPECT_EQ(valueOf(query, "number"), QString());
    EXPECT_EQ(valueOf(query, "user_id"), demoPhone());
    const QJsonArray devices = list.value("data").toArray();
    ASSERT_EQ(devices.size(), 2);
    // Each of the two listed devices must carry all seven fields.
    for (const QJsonValue& device : devices) {
        for (const char* key :
            { "mac_id", "mac_name", "mac_status", "share_uid", "cloud_status", "jwtoken", "baseUrl" })
            EXPECT_TRUE(device.toObject().contains(QLatin1String(key))) << key;
    }
    // Someone else's list is refused, and a refusal is never 0.
    EXPECT_EQ(net().fetchCameraList(QStringLiteral("13900000000"), list), 1002);
    queueHttpError(kList);
    EXPECT_EQ(net().fetchCameraList(demoPhone(), list), ZRNetManager::kRequestFailed);
}

TEST_F(DeviceEndpointsTest, RenameReachesLaterListsWithTheNameIntact)
{
    // The name mixes '&', '+', a literal "%20", an umlaut and a symbol, so encoding it twice, or
    // not at all, in the form or the list would change it.
    const QString name = QStringLiteral("Kasse 1 & Lager+Büro %20 ✓");
    ASSERT_EQ(net().renameCamera(secondDevice(), name), 0);
    const Pairs form = formPairs(kRename);
    EXPECT_EQ(valueOf(form, "mac_id"), secondDevice());
    EXPECT_EQ(valueOf(form, "mac_name"), name);
    // A list fetched afterwards must show the new name exactly as it was sent.
    EXPECT_EQ(listedName(secondDevice()), name);
}

TEST_F(DeviceEndpointsTest, RenameResultsAreNeverZeroOnFailure)
{
    // Each case queues one rename reply; an empty object stands for an HTTP error. For example,
    // the text code "3006" is returned as 3006, and only code 0 gives 0.
    const struct {
        const char* name;
        QJsonObject reply; // empty: HTTP error
        int result;
    } cases[] = {
        { "ok with message", QJsonObject { { "code", 0 }, { "message", "ok" } }, 0 },
        { "ok with msg", QJsonObject { { "code", 0 }, { "msg", "x" } }, 0 },
        { "platform error", QJsonObject { { "code", 3001 }, { "message", "no" } }, 3001 },
        { "code as text", QJsonObject { { "code", "3006" } }, 3006 },
        { "login lost", QJsonObject { { "code", 1011 } }, 1011 },
        { "no usable reply", QJsonObject {}, ZRNetManager::kRequestFailed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queueEnvelopeOrError(kRename, c.reply);
        EXPECT_EQ(net().renameCamera(firstDevice(), QStringLiteral("n")), c.result);
    }
    // Bodies that carry no integer code claim no success, for the rename nor the list.
    for (const char* body : { "{}", "[1,2]", R"({"code":null})", R"({"code":"abc"})" }) {
        SCOPED_TRACE(body);
        for (const QString& path : { kRename, kList }) {
            // One body is queued for each path, so the rename and the list call below each get it.
            ASSERT_TRUE(
                cloud().queueReply(QJsonObject { { "path", api(path) }, { "body", QString::fromLatin1(body) } }));
        }
        EXPECT_EQ(net().renameCamera(firstDevice(), QStringLiteral("n")), ZRNetManager::kRequestFailed);
        QJsonObject list;
        EXPECT_EQ(net().fetchCameraList(demoPhone(), list), ZRNetManager::kRequestFailed);
    }
    // A device of someone else, and an empty name, are refused by the platform.
    EXPECT_EQ(net().renameCamera(QStringLiteral("not-mine"), QStringLiteral("n")), 3001);
    EXPECT_EQ(net().renameCamera(firstDevice(), QString()), 1002);
}

TEST_F(DeviceEndpointsTest, VideoQualityBodyAndRefusals)
{
    const char* const words[] = { "sd", "hd", "fhd" };
    // Qualities 0, 1 and 2 map to the words sd, hd and fhd. Each is set, found in the sent body,
    // and read back as the same level from the device configuration.
    for (int quality = 0; quality < 3; ++quality) {
        // Resetting control each round leaves only this round's setConfig request for formPairs to
        // read.
        ASSERT_TRUE(cloud().resetControl());
        ASSERT_EQ(net().setVideoQuality(firstDevice(), quality), 0);
        EXPECT_EQ(valueOf(formPairs(kSetConfig), "body"),
            QStringLiteral("{\"channels\":{\"0\":{\"video_encoding\":{\"quality\":\"%1\"}}}}").arg(words[quality]));
        ZRDeviceConfig config;
        ASSERT_EQ(net().getConfigInfo(firstDevice(), config), 0);
        // Stops before the next line, which reads the first channel.
        ASSERT_FALSE(config.channels.isEmpty());
        EXPECT_EQ(config.channels.first()->videoEncoding->qualityLevel(), quality) << words[quality];
    }
    ASSERT_TRUE(cloud().resetControl());
    // Out-of-range qualities and an empty device id return -1 without sending anything, as the
    // zero request count shows.
    EXPECT_EQ(net().setVideoQuality(firstDevice(), 3), -1);
    EXPECT_EQ(net().setVideoQuality(firstDevice(), -1), -1);
    EXPECT_EQ(net().setConfig(QString(), QStringLiteral("{}")), -1);
    EXPECT_EQ(countRequests(api(kSetConfig)), 0);
    // A body that is not JSON gives 1002.
    EXPECT_EQ(net().setConfig(firstDevice(), QStringLiteral("not json")), 1002);
    queueHttpError(kSetConfig);
    EXPECT_EQ(net().setVideoQuality(firstDevice(), 1), ZRNetManager::kRequestFailed);
}

TEST_F(DeviceEndpointsTest, PtzDirectionMapping)
{
    // Maps the client's direction index, press state and click type to the command sent. Indexes 0
    // to 3 send 3, 1, 4 and 2, and 4 has no mapping, so it sends "-1". Pressing sends start and
    // releasing sends stop. A short click sends start with ctrlType "0", even when not pressed,
    // while a hold uses "1".
    const struct {
        int direction;
        bool pressed;
        bool shortClick;
        const char* action;
        const char* sent;
        const char* ctrlType;
    } cases[] = {
        { 1, true, false, "start", "1", "1" },
        { 1, false, false, "stop", "1", "1" },
        { 1, false, true, "start", "1", "0" },
        { 0, true, false, "start", "3", "1" },
        { 2, true, false, "start", "4", "1" },
        { 3, true, true, "start", "2", "0" },
        { 4, true, false, "start", "-1", "1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const ZRNetManager::PtzCommand command = ZRNetManager::ptzCommand(c.direction, c.pressed, c.shortClick);
        EXPECT_EQ(command.action, QLatin1String(c.action));
        EXPECT_EQ(command.direction, QLatin1String(c.sent));
        EXPECT_EQ(command.ctrlType, QLatin1String(c.ctrlType));
    }
}

TEST_F(DeviceEndpointsTest, PtzCommandReachesTheDeviceOrFails)
{
    const ZRNetManager::PtzCommand press = ZRNetManager::ptzCommand(2, true, false);
    // The query must carry the mapped action and direction, and the request must carry the first
    // device's cached jwtoken as the AuthorizationJwtoken header.
    ASSERT_EQ(net().ptzControl(firstDevice(), press.action, press.direction, press.ctrlType), 0);
    const QJsonObject request = onlyRequest(kPtz);
    const Pairs query = wirePairs(queryOf(request));
    EXPECT_EQ(valueOf(query, "action"), QStringLiteral("start"));
    EXPECT_EQ(valueOf(query, "direction"), QStringLiteral("4"));
    EXPECT_EQ(request.value("headers").toObject().value("AuthorizationJwtoken").toString(),
        GetCameraInfo(firstDevice()).jwtoken);

    // No pan and tilt on the second device, no direction, no reply: none of it looks done.
    EXPECT_NE(net().ptzControl(secondDevice(), press.action, press.direction, press.ctrlType), 0);
    // Index 7 has no mapping, and the call then fails with 1002.
    const ZRNetManager::PtzCommand none = ZRNetManager::ptzCommand(7, true, false);
    EXPECT_EQ(net().ptzControl(firstDevice(), none.action, none.direction, none.ctrlType), 1002);
    queueHttpError(kPtz);
    EXPECT_EQ(
        net().ptzControl(firstDevice(), press.action, press.direction, press.ctrlType), ZRNetManager::kRequestFailed);
    // A code sent as text is returned as its number.
    queueEnvelope(kPtz, QJsonObject { { "code", "5100002" } });
    EXPECT_EQ(net().ptzControl(firstDevice(), press.action, press.direction, press.ctrlType), 5100002);
}

TEST_F(DeviceEndpointsTest, CapabilitiesFromTheDevice)
{
    ZRDeviceAbilitySet abilities;
    ASSERT_EQ(net().fetchMacCap(firstDevice(), abilities), 0);
    EXPECT_TRUE(abilities.ptz);
    EXPECT_TRUE(abilities.face);
    EXPECT_TRUE(abilities.voice_out);
    EXPECT_EQ(abilities.talk_protocol, QStringLiteral("ccrtc"));
    EXPECT_EQ(abilities.videoQualities(), QList<int>({ 0, 1, 2 }));

    ZRDeviceAbilitySet second;
    ASSERT_EQ(net().fetchMacCap(secondDevice(), second), 0);
    EXPECT_FALSE(second.ptz);
    EXPECT_FALSE(second.io); // at the root, not inside "alarms"
    EXPECT_EQ(second.video_quality, QStringList({ "ld", "sd", "hd" }));
}

TEST_F(DeviceEndpointsTest, CapabilityFailuresLeaveAbilitiesAlone)
{
    // Each failing reply must leave the caller's ability set as it was. A data member that is an
    // array or missing gives kRequestFailed even with code 0.
    const struct {
        const char* name;
        QJsonObject reply;
        int result;
    } cases[] = {
        { "code as text", QJsonObject { { "code", "3006" }, { "data", QJsonObject { { "ptz", false } } } }, 3006 },
        { "number code", QJsonObject { { "code", 3010 } }, 3010 },
        { "no usable reply", QJsonObject {}, ZRNetManager::kRequestFailed },
        { "data an array", QJsonObject { { "code", 0 }, { "data", QJsonArray { QJsonObject { { "ptz", false } } } } },
            ZRNetManager::kRequestFailed },
        { "data missing", QJsonObject { { "code", 0 } }, ZRNetManager::kRequestFailed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queueEnvelopeOrError(kCap, c.reply);
        ZRDeviceAbilitySet abilities;
        // Preset values that differ from anything the replies carry, so any write shows up.
        abilities.ptz = true;
        abilities.talk_protocol = QStringLiteral("kept");
        EXPECT_EQ(net().fetchMacCap(firstDevice(), abilities), c.result);
        EXPECT_TRUE(abilities.ptz);
        EXPECT_EQ(abilities.talk_protocol, QStringLiteral("kept"));
    }
}

TEST_F(DeviceEndpointsTest, ConfigurationAndFullInformation)
{
    ZRDeviceConfig config;
    EXPECT_EQ(net().getConfigInfo(QString(), config), -1);
    // The second device's configuration has two channels, the first with quality fhd and the
    // second with width 640, and timezone 8.
    ASSERT_EQ(net().getConfigInfo(secondDevice(), config), 0);
    ASSERT_EQ(config.channels.size(), 2);
    EXPECT_EQ(config.channels[0]->name, QStringLiteral("0"));
    EXPECT_EQ(config.channels[0]->videoEncoding->quality, QStringLiteral("fhd"));
    EXPECT_EQ(config.channels[1]->videoEncoding->width, 640);
    EXPECT_EQ(config.tz, 8);

    // A refused device, here one not on this account, gives no value rather than an empty object.
    const std::optional<QJsonObject> info = net().fetchDeviceFullInfo(firstDevice());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value("mac_id").toString(), firstDevice());
    EXPECT_FALSE(net().fetchDeviceFullInfo(QStringLiteral("not-mine")).has_value());
}

// Each reply that tells nothing is a failure, never a device without details.
TEST_F(DeviceEndpointsTest, FullInformationFailsOnEveryReplyThatTellsNothing)
{
    const QString path = QStringLiteral("dcs/device/fullInfo");
    const struct {
        const char* name;
        QJsonObject reply;
    } cases[] = {
        { "HTTP 500", QJsonObject {} },
        { "code 3006", QJsonObject { { "code", 3006 }, { "data", QJsonObject { { "mac_id", "x" } } } } },
        { "data an array", QJsonObject { { "code", 0 }, { "data", QJsonArray { QJsonObject { { "mac_id", "x" } } } } } },
        { "data missing", QJsonObject { { "code", 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queueEnvelopeOrError(path, c.reply);
        EXPECT_EQ(net().fetchDeviceFullInfo(firstDevice()), std::nullopt);
    }
    // Only an object under data counts as an answer, even when it has no members.
    queueEnvelope(path, QJsonObject { { "code", 0 }, { "data", QJsonObject {} } });
    EXPECT_EQ(net().fetchDeviceFullInfo(firstDevice()), QJsonObject {}) << "an empty object is an answer";
}

TEST_F(DeviceEndpointsTest, SnapshotBringsThePictureBytes)
{
    QString accessUrl;
    // The access URL is the server root plus the snapshot file, and the bytes must equal the
    // fixture's base64 picture.
    const QByteArray picture = net().fetchSnapshot(firstDevice(), accessUrl);
    EXPECT_EQ(accessUrl, cloud().root() + QStringLiteral("snapshots/zr-demo-0001.png"));
    const QByteArray expected = QByteArray::fromBase64(
        cloud().fixtureData().value("deviceRecords").toObject().value("snapshotPng").toString().toLatin1());
    // Guards against an empty fixture, which would let an empty download pass.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(picture, expected);

    // With empty data the call returns no bytes and clears the access URL; after an HTTP error it
    // returns no bytes and leaves the URL unchanged.
    queueEnvelope(kSnapshot, QJsonObject { { "code", 0 }, { "data", QJsonObject {} } });
    accessUrl = QStringLiteral("old");
    EXPECT_TRUE(net().fetchSnapshot(firstDevice(), accessUrl).isEmpty());
    EXPECT_EQ(accessUrl, QString());

    queueHttpError(kSnapshot);
    accessUrl = QStringLiteral("old");
    EXPECT_TRUE(net().fetchSnapshot(firstDevice(), accessUrl).isEmpty());
    EXPECT_EQ(accessUrl, QStringLiteral("old"));
}

TEST_F(DeviceEndpointsTest, InspectionOrders)
{
    // The body is compact JSON with its keys in alphabetical order and packageType 3.
    EXPECT_EQ(net().fetchDeviceOrderList(firstDevice(), demoPhone()), true);
    const QJsonObject request = onlyRequest(kOrders);
    EXPECT_EQ(request.value("body").toString(),
        QStringLiteral("{\"macId\":\"zr-demo-0001\",\"packageType\":3,\"userId\":\"%1\"}").arg(demoPhone()));
    // false here means the second device's list came back empty.
    EXPECT_EQ(net().fetchDeviceOrderList(secondDevice(), demoPhone()), false);

    // Only a list says yes or no; every other reply leaves it unknown, never "no order".
    const auto withOrders = [](const QJsonValue& orders) {
        return QJsonObject { { "code", 0 }, { "data", QJsonObject { { "deviceOrderList", orders } } } };
    };
    // An empty array gives false and a non-empty one true. An error code, an HTTP error, an object
    // in place of the list, a missing list, or data that is an array all give nullopt.
    const struct {
        const char* name;
        QJsonObject reply;
        std::optional<bool> result;
    } cases[] = {
        { "empty list", withOrders(QJsonArray {}), false },
        { "one order", withOrders(QJsonArray { 1 }), true },
        { "HTTP 500", QJsonObject {}, std::nullopt },
        { "error code", QJsonObject { { "code", 1002 } }, std::nullopt },
        { "list an object", withOrders(QJsonObject { { "0", 1 } }), std::nullopt },
        { "list missing", QJsonObject { { "code", 0 }, { "data", QJsonObject {} } }, std::nullopt },
        { "data an array", QJsonObject { { "code", 0 }, { "data", QJsonArray { 1 } } }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queueEnvelopeOrError(kOrders, c.reply);
        // The optionals compare equal only when both are empty or both hold the same value, so an
        // unknown result cannot pass as false.
        EXPECT_EQ(net().fetchDeviceOrderList(secondDevice(), demoPhone()), c.result);
    }
}

TEST_F(DeviceEndpointsTest, StatusOfSeveralDevicesOnThePlatformAddress)
{
    QJsonObject statuses;
    // An empty id list returns -1.
    EXPECT_EQ(net().fetchDeviceStatusMulti({}, statuses), -1);
    ASSERT_EQ(net().fetchDeviceStatusMulti({ firstDevice(), secondDevice() }, statuses), 0);
    EXPECT_EQ(statuses.size(), 2);
    const Pairs query = queryPairs(QStringLiteral("dcs/device/getDeviceStatusMulti"));
    // macIds is one bracketed, comma-separated list without quotes, and macId repeats the first
    // device.
    EXPECT_EQ(valueOf(query, "macIds"), QStringLiteral("[zr-demo-0001,zr-demo-0002]"));
    EXPECT_EQ(valueOf(query, "macId"), firstDevice());
}

} // namespace
