#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// What a second-platform device can do, as its capability request reports it.
class ZRDeviceAbilitySet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void fromJson(const QJsonObject& root);
    // Quality levels the device offers: "sd" 0, "hd" 1, "fhd" 2; other words are skipped.
    QList<int> videoQualities() const;

    bool body = false;
    bool cross = false;
    bool cry = false;
    bool face = false;
    bool io = false;
    bool motion = false;
    bool voice = false;
    bool audio_out = false;
    bool auto_reboot = false;
    bool battery = false;
    bool cloud_record = false;
    bool firmware_download_https = false;
    bool ivrs = false;
    bool led = false;
    bool lod_upload_https = false;
    QString media_protocol;
    bool pic_upload_https = false;
    bool ptz = false;
    bool switch_ = false; // "switch"
    bool trace = false;
    bool video_encrypt = false;
    QStringList video_quality;
    bool voice_out = false;
    QString talk_protocol;
};
