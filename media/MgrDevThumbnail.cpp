/*
 * Supplies device thumbnails either by loading a file from disk or by capturing a fresh picture,
 * and caches the results as pixmaps. A pending set stops duplicate requests. File loads run on a
 * one-thread pool and captures on a three-thread pool. Each task reports through signalTaskDone,
 * queued back to this object's thread, where onTaskDone records failure times and
 * slotAddThumbnailFinish clears the pending mark and caches successes. The tasks never touch
 * pending, cache or failedAt; the capture sources and the throttle, which tasks do read, sit
 * behind their own mutexes.
 */
#include "MgrDevThumbnail.h"

#include "MediaFileNames.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/AppFolders.h"
#include "provider/logbase/LogBase.h"
#include "provider/player/ITimeline.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>

namespace {

constexpr char kTag[] = "VnDataCore";
constexpr int kSdkType = 0;
constexpr int kSdkGbType = 1;
// Type 3 goes to the zr source, types 0 and 1 to the sdk source with the throttle; any other type,
// including -1 for an unknown device, captures nothing.
constexpr int kZrType = 3;

qint64 monotonicMs()
{
    // A static local is initialised once, so every caller measures from the first call on the same
    // monotonic timer.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

MgrDevThumbnail::MgrDevThumbnail(QObject* parent)
    : QObject(parent)
    , loadPool(new QThreadPool(this))
    , capturePool(new QThreadPool(this))
    , sdkSource(&MgrDevThumbnail::captureSdk)
    , zrSource(&MgrDevThumbnail::captureZr)
    , clock(&monotonicMs)
{
    loadPool->setMaxThreadCount(1);
    capturePool->setMaxThreadCount(3);
    connect(this, &MgrDevThumbnail::signalAddThumbnail, this, &MgrDevThumbnail::slotAddThumbnailFinish);
    // Queued so that emits from pool threads run onTaskDone on this object's thread; onTaskDone's
    // own emit then reaches slotAddThumbnailFinish directly.
    connect(this, &MgrDevThumbnail::signalTaskDone, this, &MgrDevThumbnail::onTaskDone, Qt::QueuedConnection);
}

MgrDevThumbnail::~MgrDevThumbnail()
{
    // Both pools must finish first, since their tasks capture this.
    waitForTasks();
}

void MgrDevThumbnail::waitForTasks()
{
    loadPool->waitForDone();
    capturePool->waitForDone();
}

QString MgrDevThumbnail::thumbnailPath(const QString& deviceId)
{
    if (deviceId.isEmpty())
        return QString();
    const QString folder = QString::fromLocal8Bit(GetThumbnailDir().c_str());
    // safeFileName's default cut of 120 bytes applies to the id.
    return MediaFileNames::fileInFolder(folder, MediaFileNames::safeFileName(deviceId) + QStringLiteral(".jpg"));
}

void MgrDevThumbnail::RequestThumbnail(QString deviceId)
{
    if (pending.count(deviceId))
        return;
    pending.insert(deviceId);
    const QString path = thumbnailPath(deviceId);
    // A missing file clears the pending mark at once and emits nothing.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        pending.erase(deviceId);
        return;
    }
    // The image is decoded on the worker; an unreadable file gives a null image, which onTaskDone
    // reports as failure.
    loadPool->start([this, deviceId, path] { emit signalTaskDone(deviceId, QImage(path), FileLoaded); });
}

void MgrDevThumbnail::RequestAddSelfThumbnail(QString deviceId)
{
    if (pending.count(deviceId))
        return;
    // A device that just gave no picture is not asked again at every repaint.
    if (inBackoff(deviceId))
        return;
    pending.insert(deviceId);
    capturePool->start([this, deviceId] { capture(deviceId); });
}

const QPixmap& MgrDevThumbnail::GetThumbnail(QString deviceId) const
{
    const auto it = cache.find(deviceId);
    return it == cache.end() ? emptyPixmap : it->second;
}

void MgrDevThumbnail::setCaptureSources(CaptureSource sdk, CaptureSource zr)
{
    QMutexLocker lock(&sourceMutex);
    sdkSource = std::move(sdk);
    zrSource = std::move(zr);
}

void MgrDevThumbnail::setFailureBackoff(qint64 ms, Clock newClock)
{
    failureBackoffMs = ms;
    // A null clock restores the monotonic one.
    clock = newClock ? std::move(newClock) : Clock(&monotonicMs);
}

bool MgrDevThumbnail::inBackoff(const QString& deviceId) const
{
    const auto it = failedAt.find(deviceId);
    // For example, with a 5000 ms back-off and a failure at 10000, a request at 12000 is skipped
    // (2000 < 5000), while one at 15000 goes ahead.
    return it != failedAt.end() && clock() - it->second < failureBackoffMs;
}

QByteArray MgrDevThumbnail::captureSdk(const CameraInfo& device)
{
    pel::_PlayerInfo info;
    info.deviceId = device.deviceId.toStdString();
    info.token = Base::CSingleton<ZRHttpData>::Instance().sdkToken().toStdString();
    info.shareId = device.shareId.toStdString();
    VN_LOG_INFO(kTag, "####GetThumbnail start,deviceId:{}", device.deviceId);
    std::string bytes;
    // Empty bytes mean nothing was captured.
    pel::IThumbnail::CreateThumbnail()->Capture(info, bytes);
    VN_LOG_INFO(kTag, "####GetThumbnail end,deviceId:{}", device.deviceId);
    return QByteArray::fromStdString(bytes);
}

QByteArray MgrDevThumbnail::captureZr(const CameraInfo& device)
{
    VN_LOG_INFO(kTag, "####ZRGetThumbnail start,deviceId:{}", device.deviceId);
    QString accessUrl;
    const QByteArray bytes = Base::CSingleton<ZRNetManager>::Instance().fetchSnapshot(device.deviceId, accessUrl);
    VN_LOG_INFO(kTag, "####ZRGetThumbnail end,deviceId:{}", device.deviceId);
    return bytes;
}

bool MgrDevThumbnail::captureAllowed()
{
    QMutexLocker lock(&throttleMutex);
    return captureEnabled == 1;
}

// A made capture counts twice, a skipped request once; past the limit the
// throttle switches between capturing and skipping.
void MgrDevThumbnail::countRequest(bool captured)
{
    QMutexLocker lock(&throttleMutex);
    captureCount += captured ? 2 : 1;
    // A capture adds 2 and a skip adds 1; past the limit the mode flips and the count restarts.
    // With a limit of 10, six captures reach 12 and switch to skipping, then eleven skipped
    // requests reach 11 and switch back.
    if (captureCount > kThrottleLimit) {
        captureEnabled = captureEnabled == 1 ? 0 : 1;
        captureCount = 0;
    }
}

void MgrDevThumbnail::capture(const QString& deviceId)
{
    if (deviceId.isEmpty()) {
        VN_LOG_ERROR(kTag, "Device id empty");
        emit signalTaskDone(deviceId, QImage(), CaptureFailed);
        return;
    }
    CameraInfo device;
    const int type = FindCameraInfo(deviceId, &device) ? device.factoryType : -1;
    // An unknown device still passes its id to the sources.
    if (device.deviceId.isEmpty())
        device.deviceId = deviceId;
    CaptureSource source;
    {
        QMutexLocker lock(&sourceMutex);
        // The source is copied under the lock so that setCaptureSources may run at the same time.
        source = type == kZrType ? zrSource : sdkSource;
    }
    QImage image;
    if (type == kZrType) {
        image = QImage::fromData(source(device));
    } else if (type == kSdkType || type == kSdkGbType) {
        if (!captureAllowed()) {
            countRequest(false);
            // A skip sends a null image that onTaskDone counts as success, so the cache gets an
            // empty pixmap for the id and no back-off starts.
            emit signalTaskDone(deviceId, QImage(), CaptureSkipped);
            return;
        }
        const QByteArray bytes = source(device);
        // Empty bytes do not count toward the throttle and end as CaptureFailed.
        if (!bytes.isEmpty()) {
            image = QImage::fromData(bytes);
            countRequest(true);
        }
    }
    emit signalTaskDone(deviceId, image, image.isNull() ? CaptureFailed : Captured);
}

void MgrDevThumbnail::onTaskDone(QString deviceId, QImage image, int outcome)
{
    // Only failures start the back-off and only captures clear it; skips and file loads leave it
    // as it is.
    if (outcome == CaptureFailed)
        failedAt[deviceId] = clock();
    else if (outcome == Captured)
        failedAt.erase(deviceId);
    // A file load succeeds on a non-null image; a capture succeeds unless it failed.
    const bool success = outcome == FileLoaded ? !image.isNull() : outcome != CaptureFailed;
    emit signalAddThumbnail(deviceId, QPixmap::fromImage(image), success);
    // The history widget is refreshed only after capture tasks, never after file loads.
    if (outcome != FileLoaded)
        emit Base::CSingleton<VnDataCore>::Instance().signalUpdateHistoryWidget();
}

void MgrDevThumbnail::slotAddThumbnailFinish(QString aDeviceId, QPixmap aPixmap, bool aSuccess)
{
    pending.erase(aDeviceId);
    // A failed result leaves any older cached pixmap in place.
    if (aSuccess)
        cache[aDeviceId] = aPixmap;
}
