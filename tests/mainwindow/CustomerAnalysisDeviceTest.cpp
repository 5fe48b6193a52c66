// The device the customer-analysis page hears about: the cloud's id and the
// cached serial, each with its fallback to the picked id.
#include "mainwindow/CustomerAnalysisDevice.h"

#include "devicerecords/CameraInfo.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Fills only the serial (displayId) and cloudStatus of a record; every other field keeps its
// default.
CameraInfo cached(const QString& serial, int cloudStatus)
{
    CameraInfo info;
    info.displayId = serial;
    info.cloudStatus = cloudStatus;
    return info;
}

// The output is indented JSON with the keys sorted and a trailing newline. Every value is text, so
// cloudStatus 1 becomes "1", and deviceFaceCheck is "1" here.
TEST(CustomerAnalysisDevice, IndentedWithSortedKeysAndAllValuesText)
{
    const QByteArray json = CustomerAnalysisDevice(QStringLiteral("picked-1"),
        QJsonObject { { QStringLiteral("mac_id"), QStringLiteral("cloud-1") } }, cached(QStringLiteral("sn-1"), 1));
    EXPECT_EQ(json.toStdString(),
        "{\n"
        "    \"deviceFaceCheck\": \"1\",\n"
        "    \"deviceId\": \"cloud-1\",\n"
        "    \"serialNumber\": \"sn-1\",\n"
        "    \"serviceStatus\": \"1\"\n"
        "}\n");
}

TEST(CustomerAnalysisDevice, PickedIdStandsInForWhatTheCloudOrCacheLacks)
{
    const QString picked = QStringLiteral("picked-1");
    // Each row gives the cloud reply, the cached record and the three values expected.
    const struct {
        const char* what;
        QJsonObject fullInfo;
        CameraInfo cached;
        QString deviceId;
        QString serialNumber;
        QString serviceStatus;
    } cases[] = {
        { "both known", { { "mac_id", "cloud-1" } }, cached("sn-1", 1), "cloud-1", "sn-1", "1" },
        { "no reply, no record", {}, CameraInfo(), picked, picked, "0" },
        { "empty cloud id", { { "mac_id", "" } }, cached("sn-1", 0), picked, "sn-1", "0" },
        { "cloud id not text", { { "mac_id", 42 } }, cached("", 3), picked, picked, "3" },
    };
    // The rows show the rules. An empty or non-text mac_id falls back to the picked id, and so
    // does an empty cached serial. serviceStatus is cloudStatus as text, and a default record
    // gives "0".
    for (const auto& c : cases) {
        // The output is parsed back into an object, so the comparison ignores indentation and key
        // order.
        const QJsonObject device
            = QJsonDocument::fromJson(CustomerAnalysisDevice(picked, c.fullInfo, c.cached)).object();
        // The case name labels any failing row.
        EXPECT_EQ(device,
            (QJsonObject { { "deviceId", c.deviceId }, { "serialNumber", c.serialNumber },
                { "serviceStatus", c.serviceStatus }, { "deviceFaceCheck", "1" } }))
            << c.what;
    }
}

} // namespace
