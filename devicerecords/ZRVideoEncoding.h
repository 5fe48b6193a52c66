#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// Video encoder settings of one channel.
class ZRVideoEncoding : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);
    // 0 for "sd", 2 for "fhd", 1 otherwise.
    int qualityLevel() const;

    bool encrypt = false;
    qint32 fps = 0;
    qint32 width = 0;
    qint32 gop = 0;
    qint32 bitrate = 0;
    QString encoder;
    QString quality; // "fhd" is kept as "hd"
    qint32 height = 0;
};
