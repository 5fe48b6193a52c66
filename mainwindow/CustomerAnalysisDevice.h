#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct CameraInfo;

// The device the customer-analysis page is told about when the user picks one
// in the device panel, as indented JSON: the cloud's id of the device and the
// cached serial, each falling back to the picked id, its cloud-service
// status and the face-check flag, all as strings.
QByteArray CustomerAnalysisDevice(const QString& deviceId, const QJsonObject& fullInfo, const CameraInfo& cached);
