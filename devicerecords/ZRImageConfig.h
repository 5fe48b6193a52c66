#pragma once

#include <QJsonObject>
#include <QObject>

// Picture orientation of one channel.
class ZRImageConfig : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fromJson(const QJsonObject& json);

    bool horflip = false;
    bool verflip = false;
};
