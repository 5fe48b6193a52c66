#pragma once

#include "CameraInfo.h"

#include <QString>

#include <vector>

// The process-wide camera-info cache: records by device id, in id order,
// behind one recursive lock that every accessor holds for its whole body.

std::vector<CameraInfo> GetAllCameraInfo();
void ClearCameraInfo();
// The whole cache at once (records with an empty id are left out; of two with
// one id the later wins): a reader meanwhile sees the old records or the new ones.
void ReplaceCameraInfo(const std::vector<CameraInfo>& records);

// An absent non-empty id gets a default record (with that id) inserted.
CameraInfo GetCameraInfo(QString deviceId);

// Reads without inserting: false (and *info untouched) when the id is absent.
// For callers that must not leave a record behind.
bool FindCameraInfo(QString deviceId, CameraInfo* info);

void SetCameraInfo(QString deviceId, CameraInfo info);
void UpdateCameraJwToken(QString deviceId, QString token);
void RemoveCameraInfo(QString deviceId);
qint32 GetCameraStatus(QString deviceId);
// -1 for an empty id or an empty cache, 0 for an absent id.
qint32 GetCameraFactoryType(QString deviceId);
void SetCameraName(QString deviceId, QString name);
void SetCameraStatus(QString deviceId, qint32 status);
// Changes only that field of a cached record; false when the id is absent.
bool SetCameraVideoQualities(QString deviceId, QList<ZR_VIDEO_QUALITY_E> qualities);
// Changes only the PTZ and talk flags of a cached record; false when the id is absent.
bool SetCameraCapabilities(QString deviceId, bool ptz, bool talk);
bool IsSharedCamera(QString deviceId);
QString GetCameraBoxNumber(QString deviceId);
void SetCameraBoxNumber(QString deviceId, QString boxNumber);
QString GetCameraProductId(QString deviceId);
void SetCameraProductId(QString deviceId, QString productId);
