/*
 * Builds the device description from the picked id, the device's full info and its cached camera
 * record.
 */
#include "CustomerAnalysisDevice.h"

#include "devicerecords/CameraInfo.h"

#include <QJsonDocument>

QByteArray CustomerAnalysisDevice(const QString& deviceId, const QJsonObject& fullInfo, const CameraInfo& cached)
{
    // Empty when mac_id is missing or is not a string, so the picked id is used.
    const QString cloudId = fullInfo.value(QStringLiteral("mac_id")).toString();
    // For example, with no mac_id, an empty displayId and a cloudStatus of 2, both ids are the
    // picked id and serviceStatus is "2".
    const QJsonObject device {
        { QStringLiteral("deviceId"), cloudId.isEmpty() ? deviceId : cloudId },
        { QStringLiteral("serialNumber"), cached.displayId.isEmpty() ? deviceId : cached.displayId },
        { QStringLiteral("serviceStatus"), QString::number(cached.cloudStatus) },
        { QStringLiteral("deviceFaceCheck"), QStringLiteral("1") },
    };
    return QJsonDocument(device).toJson(QJsonDocument::Indented);
}
