// Fire alarms of the smoke detectors ("smokeDetectors" in the fixture), made
// by the control interface in either record form and queued for the owner's
// push stream as "grpc_device_alarm" pushes:
//   POST /control/firealarm {"macId", "form": "A" | "B", "content"?, "eventTime"?}
// Form A: "mac", "deviceName", "alarmTime" (text at UTC+8), "alarmContent".
// Form B: "type", "macId", "orgName", "macName", "eventTime" (decimal
// milliseconds as text), "alarmName".
#include "DemoCloud.h"
#include "RouteGroups.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace democloud {

namespace {

// Form A times are written at this fixed offset, whatever the server's local zone is.
constexpr int kPlatformOffsetSecs = 8 * 3600;

// Linear scan of the fixture's smokeDetectors. The first matching macId wins, and an empty object
// means no match, which pushFireAlarm turns into a 400.
QJsonObject findDetector(const DemoCloud& cloud, const QString& macId)
{
    for (const QJsonValue& value : cloud.fixture().value(QStringLiteral("smokeDetectors")).toArray()) {
        if (value.toObject().value(QStringLiteral("macId")).toString() == macId)
            return value.toObject();
    }
    return QJsonObject();
}

QJsonObject makeRecord(const DemoCloud& cloud, const QJsonObject& detector, const QJsonObject& wanted)
{
    // The fixture's "fireAlarm" object supplies the type and the default alarm texts of both
    // forms.
    const QJsonObject texts = cloud.fixture().value(QStringLiteral("fireAlarm")).toObject();
    // A numeric eventTime from the control body is used as is. A missing or non-numeric one
    // becomes the current time in milliseconds.
    const qint64 eventTime = qint64(wanted.value(QStringLiteral("eventTime")).toDouble(double(DemoCloud::nowMs())));
    const auto field = [&detector](const char* key) { return detector.value(QLatin1String(key)).toString(); };
    // Any form other than "B" builds form A. pushFireAlarm has already rejected everything except
    // "A" and "B".
    if (wanted.value(QStringLiteral("form")).toString() == QLatin1String("B")) {
        return QJsonObject {
            { QStringLiteral("type"), texts.value(QStringLiteral("type")).toString() },
            { QStringLiteral("macId"), field("macId") }, { QStringLiteral("orgName"), field("orgName") },
            { QStringLiteral("macName"), field("name") }, { QStringLiteral("eventTime"), QString::number(eventTime) },
            { QStringLiteral("alarmName"),
                wanted.value(QStringLiteral("content")).toString(texts.value(QStringLiteral("alarmName")).toString()) }
        };
    }
    // Form A formats the same milliseconds as a wall-clock text at UTC+8, with no zone marker in
    // the text.
    const QString alarmTime = QDateTime::fromMSecsSinceEpoch(eventTime, Qt::OffsetFromUTC, kPlatformOffsetSecs)
                                  .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QJsonObject {
        { QStringLiteral("mac"), field("macId") }, { QStringLiteral("deviceName"), field("name") },
        { QStringLiteral("alarmTime"), alarmTime },
        { QStringLiteral("alarmContent"),
            wanted.value(QStringLiteral("content")).toString(texts.value(QStringLiteral("alarmContent")).toString()) }
    };
}

void pushFireAlarm(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    // A body that is not a JSON object yields an empty object. The form then defaults to "A", the
    // macId is empty, and the reply is "no such smoke detector".
    const QJsonObject wanted = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    const QString form = wanted.value(QStringLiteral("form")).toString(QStringLiteral("A"));
    const QJsonObject detector = findDetector(cloud, wanted.value(QStringLiteral("macId")).toString());
    QString error;
    // The form is checked first, so a bad form is reported even when the detector is also unknown.
    if (form != QLatin1String("A") && form != QLatin1String("B"))
        error = QStringLiteral("form must be A or B");
    else if (detector.isEmpty())
        error = QStringLiteral("no such smoke detector");
    if (!error.isEmpty()) {
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("error"), error } }, 400);
        return;
    }
    const QJsonObject push { { QStringLiteral("type"), QStringLiteral("grpc_device_alarm") },
        { QStringLiteral("content"), makeRecord(cloud, detector, wanted) } };
    const QString owner = detector.value(QStringLiteral("owner")).toString();
    // The push is queued under the detector's owner phone from the fixture. The reply echoes that
    // phone and the exact push, so a test can compare them.
    cloud.queuePush(owner.toStdString(), push);
    DemoCloud::replyJson(response,
        QJsonObject {
            { QStringLiteral("queued"), true }, { QStringLiteral("phone"), owner }, { QStringLiteral("push"), push } });
}

} // namespace

void registerFireAlarmRoutes(DemoCloud& cloud)
{
    // Without the control interface, /control/firealarm is never registered and falls to whatever
    // else matches.
    if (!cloud.controlEnabled())
        return;
    cloud.server().Post("/control/firealarm", [&cloud](const httplib::Request& request, httplib::Response& response) {
        pushFireAlarm(cloud, request, response);
    });
}

} // namespace democloud
