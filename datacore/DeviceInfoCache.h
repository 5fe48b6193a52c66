#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

// Capability flags and cloud status per device id. They outlive the
// camera-info cache, which is cleared at every refresh of the device list.
class DeviceInfoCache : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setFaceDetect(const QString& id, bool value);
    void setTalk(const QString& id, bool value);
    void setPtz(const QString& id, bool value);
    bool isFaceDetect(const QString& id) const;
    bool isTalk(const QString& id) const;
    bool isPtz(const QString& id) const;
    // After a failed capability read: what an earlier read found, else true
    // (kept from then on), so that a PTZ camera never loses its button to it.
    bool ptzAfterFailedRead(const QString& id);

    void setCloudStatus(const QString& id, int status);
    int cloudStatus(const QString& id) const;

    // Forgets every device (log-out).
    void clear();

private:
    void setFlag(QMap<QString, bool>& map, const QString& id, bool value);
    bool flag(const QMap<QString, bool>& map, const QString& id) const;

    mutable QMutex m_flagMutex;
    mutable QMutex m_valueMutex;
    QMap<QString, bool> m_face;
    QMap<QString, bool> m_talk;
    QMap<QString, bool> m_ptz;
    QMap<QString, int> m_cloudStatus;
};
