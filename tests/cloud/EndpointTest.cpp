/*
 * Fills the camera-info cache with the demo account's devices, then offers helpers that read back
 * and script the demo cloud's traffic. SetUp fetches the device list through the network manager
 * and caches each device's id, name, base address and token before resetting the cloud's control
 * state. onlyRequest expects exactly one recorded request to an API path. queryPairs and formPairs
 * decode that request's query string or form body into ordered key/value pairs, which valueOf and
 * keysOf search. The queue helpers set the cloud's next answer for a path, either as a compact
 * JSON envelope or as an HTTP error status.
 */
#include "EndpointTest.h"

#include "devicerecords/CameraInfoCache.h"

#include <QJsonArray>
#include <QJsonDocument>

void EndpointTest::SetUp()
{
    DemoCloudTest::SetUp();
    QJsonObject list;
    // A failed list fetch stops SetUp here, so no test runs with an empty cache.
    ASSERT_EQ(net().fetchCameraList(demoPhone(), list), 0);
    for (const QJsonValue& value : list.value(QStringLiteral("data")).toArray()) {
        const QJsonObject device = value.toObject();
        CameraInfo info;
        info.deviceId = device.value(QStringLiteral("mac_id")).toString();
        info.name = device.value(QStringLiteral("mac_name")).toString();
        info.baseUrl = device.value(QStringLiteral("baseUrl")).toString();
        info.jwtoken = device.value(QStringLiteral("jwtoken")).toString();
        SetCameraInfo(info.deviceId, info);
    }
    // This runs after the list fetch, so whatever resetControl clears includes what that fetch
    // left behind.
    ASSERT_TRUE(cloud().resetControl());
}

qint64 EndpointTest::dayStart()
{
    // Reads deviceRecords.dayStart, in seconds, from the fixture as a double and truncates it; a
    // missing key gives 0.
    return qint64(cloud()
                      .fixtureData()
                      .value(QStringLiteral("deviceRecords"))
                      .toObject()
                      .value(QStringLiteral("dayStart"))
                      .toDouble());
}

QJsonObject EndpointTest::onlyRequest(const QString& path)
{
    const QJsonArray received = cloud().requests(api(path));
    // A count other than one is a non-fatal failure tagged with the path; the last request is
    // still returned so later checks go on, and no request at all yields an empty object.
    EXPECT_EQ(received.size(), 1) << path.toStdString();
    return received.isEmpty() ? QJsonObject() : received.last().toObject();
}

EndpointTest::Pairs EndpointTest::queryPairs(const QString& path)
{
    return wirePairs(queryOf(onlyRequest(path)));
}

EndpointTest::Pairs EndpointTest::formPairs(const QString& path)
{
    return wirePairs(onlyRequest(path).value(QStringLiteral("body")).toString().toUtf8());
}

// The first pair with the key wins; a missing key gives a null QString, which compares equal to an
// empty string.
QString EndpointTest::valueOf(const Pairs& pairs, const QString& key)
{
    for (const auto& pair : pairs) {
        if (pair.first == key)
            return pair.second;
    }
    return QString();
}

// Keeps order and duplicates, so a test can tell a key that was never sent from one sent with an
// empty value.
QStringList EndpointTest::keysOf(const Pairs& pairs)
{
    QStringList keys;
    for (const auto& pair : pairs)
        keys << pair.first;
    return keys;
}

void EndpointTest::queueEnvelope(const QString& path, const QJsonObject& envelope)
{
    // The envelope is sent as compact JSON text in the reply body.
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), api(path) },
        { QStringLiteral("body"), QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact)) } }));
}

void EndpointTest::queueHttpError(const QString& path, int status)
{
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), api(path) },
        { QStringLiteral("httpStatus"), status }, { QStringLiteral("body"), QStringLiteral("server error") } }));
}

void EndpointTest::queueEnvelopeOrError(const QString& path, const QJsonObject& envelope)
{
    // An empty envelope turns into an HTTP error reply with the default status.
    if (envelope.isEmpty())
        queueHttpError(path);
    else
        queueEnvelope(path, envelope);
}
