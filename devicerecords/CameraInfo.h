#pragma once

#include "foundation/MediaTypes.h"

#include <QList>
#include <QString>

#include <array>

// One channel of a device; carried along with the record, filled elsewhere.
struct CameraChannelRecord {
    std::array<QString, 4> texts;
};

// One device of the logged-in user, of either kind (factoryType 0: SDK
// device, 3: second platform). A value type: copied in and out of the cache.
struct CameraInfo {
    qint32 factoryType = 0;
    qint32 status = 0;
    QString statusText;
    QString deviceId;
    QString name;
    QString cloudDid;
    QString sdkText5;
    QString displayId;
    QString availability;
    QString detailText;
    QString shareId;
    QString shareStatus;
    QString cameraType;
    QString baseUrl;
    QString jwtoken;
    QString reservedText;
    QString configText1;
    QString configText2;
    qint32 cloudValue = 0;
    qint32 cloudRawValue = 0;
    qint32 cloudStatus = 0;
    qint32 shareFlag = 0;
    bool supportsTalk = false;
    bool supportsPtz = false;
    bool supports4K = false; // the device offers a 4K stream: configFlag1 of its configuration
    bool supportsFaceDetection = false;
    bool configFlag2 = false;
    QList<CameraChannelRecord> channels;
    QList<ZR_VIDEO_QUALITY_E> videoQualities;
    qint32 reservedInt = 0;
    QString boxNumber;
    QString productId;
    // The device centre's kind of device; 1 and 2 have pictures of their own in
    // the device lists. 0 while none was reported.
    qint32 deviceType = 0;
};
