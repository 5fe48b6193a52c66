/*
 * Plain record that ZRDeviceChannel creates as its child and fills from the channel's
 * "audio_encoding" object.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// Audio encoder settings of one channel.
class ZRAudioEncoding : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    qint32 sample_per_frame = 0;
    qint32 sample_rate = 0;
    qint32 channel = 0;
    qint32 bitrate = 0;
    qint32 bits_per_sample = 0;
    QString encoder;
};
