#pragma once

#include "devicerecords/CameraInfo.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QThreadPool>

#include <functional>
#include <map>
#include <set>

// One picture per device for the history grid and the settings pages: loaded
// from the thumbnail folder or captured from the device in the background,
// each new picture announced with signalAddThumbnail. Requests come from the
// GUI thread; results come back queued to it.
class MgrDevThumbnail : public QObject {
    Q_OBJECT
public:
    // Encoded picture bytes of a device, empty when none could be had.
    using CaptureSource = std::function<QByteArray(const CameraInfo& device)>;
    using Clock = std::function<qint64()>; // monotonic milliseconds

    static constexpr qint64 kDefaultFailureBackoffMs = 5 * 60 * 1000;
    // Captures made, then requests skipped, by the SDK capture throttle.
    static constexpr int kThrottleLimit = 10;

    explicit MgrDevThumbnail(QObject* parent = nullptr);
    ~MgrDevThumbnail() override;

    void RequestThumbnail(QString deviceId);
    void RequestAddSelfThumbnail(QString deviceId);
    const QPixmap& GetThumbnail(QString deviceId) const;

    // The device's file in the thumbnail folder; empty when the id cannot name a file there.
    static QString thumbnailPath(const QString& deviceId);
    static QByteArray captureSdk(const CameraInfo& device);
    static QByteArray captureZr(const CameraInfo& device);

    void setCaptureSources(CaptureSource sdk, CaptureSource zr);
    // A capture that gave no picture is not asked again for `ms`.
    void setFailureBackoff(qint64 ms, Clock clock = {});
    // Waits for the load and capture tasks queued so far.
    void waitForTasks();

signals:
    void signalAddThumbnail(QString aDeviceId, QPixmap aPixmap, bool aSuccess);
    // From the pool threads; the picture becomes a pixmap on the manager's thread.
    void signalTaskDone(QString aDeviceId, QImage aImage, int aOutcome);

public slots:
    void slotAddThumbnailFinish(QString aDeviceId, QPixmap aPixmap, bool aSuccess);

private:
    enum Outcome { FileLoaded, Captured, CaptureSkipped, CaptureFailed };

    void onTaskDone(QString deviceId, QImage image, int outcome);
    void capture(const QString& deviceId);
    bool captureAllowed();
    void countRequest(bool captured);
    bool inBackoff(const QString& deviceId) const;

    QThreadPool* loadPool = nullptr;
    QThreadPool* capturePool = nullptr;
    std::set<QString> pending;
    std::map<QString, QPixmap> cache;
    QPixmap emptyPixmap;
    // The throttle is shared by up to three capture threads.
    QMutex throttleMutex;
    qint32 captureEnabled = 1;
    qint32 captureCount = 0;

    QMutex sourceMutex;
    CaptureSource sdkSource;
    CaptureSource zrSource;
    std::map<QString, qint64> failedAt;
    qint64 failureBackoffMs = kDefaultFailureBackoffMs;
    Clock clock;
};
