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
    // The stream quality the word names, as the client numbers it: 0 for "sd", 1 for
    // "hd", 2 for "fhd" (what the client sends for its best) or "uhd"; -1 for any other.
    int qualityLevel() const;

    bool encrypt = false;
    qint32 fps = 0;
    qint32 width = 0;
    qint32 gop = 0;
    qint32 bitrate = 0;
    QString encoder;
    QString quality;
    qint32 height = 0;
};
