/*
 * Keeps the process-wide camera records in one map keyed by device id, reached only through the
 * two function-local statics below, which are built once on first use even across threads. Every
 * public accessor takes the recursive lock for its whole body, and readers return copies, so a
 * caller never holds a reference into the map. Second-platform-only fields (box number, product
 * id) go through withSecondPlatformRecord, which checks the record's kind first.
 */
#include "CameraInfoCache.h"

#include "provider/logbase/LogBase.h"

#include <QMap>

#include <mutex>

namespace {

// Log tag for this cache's messages.
constexpr const char* kTag = "VnDataCore";

// Recursive: IsSharedCamera asks for the kind while holding the lock.
std::recursive_mutex& cacheMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

QMap<QString, CameraInfo>& cache()
{
    static QMap<QString, CameraInfo> map;
    return map;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// The factoryType value of a second-platform device.
constexpr qint32 kSecondPlatform = 3;

// The kind is asked before the lock is taken, so a record removed in
// between is simply not found.
template <typename Fn> void withSecondPlatformRecord(const QString& deviceId, Fn fn)
{
    // -1 (empty id or empty cache) and 0 (absent id or SDK device) both leave fn uncalled.
    if (GetCameraFactoryType(deviceId) != kSecondPlatform)
        return;
    Lock lock(cacheMutex());
    const auto it = cache().find(deviceId);
    if (it != cache().end())
        fn(*it);
}

} // namespace

std::vector<CameraInfo> GetAllCameraInfo()
{
    Lock lock(cacheMutex());
    // Copies every record out in id order while the lock is held.
    return std::vector<CameraInfo>(cache().cbegin(), cache().cend());
}

void ClearCameraInfo()
{
    Lock lock(cacheMutex());
    cache().clear();
}

void ReplaceCameraInfo(const std::vector<CameraInfo>& records)
{
    // Built without the lock, so readers are not held up while the new map is filled.
    QMap<QString, CameraInfo> next;
    for (const CameraInfo& record : records) {
        if (!record.deviceId.isEmpty())
            next.insert(record.deviceId, record);
    }
    Lock lock(cacheMutex());
    // The lock guard is destroyed before next, so the old records are freed after the lock is
    // released.
    cache().swap(next);
}

CameraInfo GetCameraInfo(QString deviceId)
{
    Lock lock(cacheMutex());
    // An empty id is answered with a default record, and nothing is inserted.
    if (deviceId.isEmpty()) {
        VN_LOG_DEBUG(kTag, "Empty deviceId,unknow action");
        return CameraInfo();
    }
    auto it = cache().find(deviceId);
    if (it == cache().end()) {
        CameraInfo record;
        record.deviceId = deviceId;
        it = cache().insert(deviceId, record);
    }
    return it.value();
}

bool FindCameraInfo(QString deviceId, CameraInfo* info)
{
    Lock lock(cacheMutex());
    const auto it = cache().constFind(deviceId);
    if (deviceId.isEmpty() || it == cache().cend())
        return false;
    if (info)
        *info = it.value();
    return true;
}

void SetCameraInfo(QString deviceId, CameraInfo info)
{
    Lock lock(cacheMutex());
    if (deviceId.isEmpty()) {
        VN_LOG_DEBUG(kTag, "Empty deviceId,unknow action");
        return;
    }
    // Inserts or overwrites the record under the given id, whatever info.deviceId holds.
    cache().insert(deviceId, info);
}

void UpdateCameraJwToken(QString deviceId, QString token)
{
    Lock lock(cacheMutex());
    if (deviceId.isEmpty())
        return;
    // Logged even when the id is absent; an absent id is not added.
    VN_LOG_INFO(kTag, "UpdateCameraToken deviceId:{}", deviceId);
    const auto it = cache().find(deviceId);
    if (it != cache().end())
        it->jwtoken = token;
}

void RemoveCameraInfo(QString deviceId)
{
    Lock lock(cacheMutex());
    VN_LOG_INFO(kTag, "UpdateCameraRemove deviceId:{}", deviceId);
    if (!deviceId.isEmpty())
        cache().remove(deviceId);
}

qint32 GetCameraStatus(QString deviceId)
{
    Lock lock(cacheMutex());
    const auto it = cache().constFind(deviceId);
    // Returns 0 for an empty or absent id, so callers cannot tell that apart from a stored status
    // of 0.
    return deviceId.isEmpty() || it == cache().cend() ? 0 : it->status;
}

qint32 GetCameraFactoryType(QString deviceId)
{
    Lock lock(cacheMutex());
    if (deviceId.isEmpty() || cache().isEmpty())
        return -1;
    const auto it = cache().constFind(deviceId);
    return it == cache().cend() ? 0 : it->factoryType;
}

void SetCameraName(QString deviceId, QString name)
{
    Lock lock(cacheMutex());
    const auto it = cache().find(deviceId);
    if (!deviceId.isEmpty() && it != cache().end())
        it->name = name;
}

bool SetCameraVideoQualities(QString deviceId, QList<ZR_VIDEO_QUALITY_E> qualities)
{
    Lock lock(cacheMutex());
    const auto it = cache().find(deviceId);
    if (deviceId.isEmpty() || it == cache().end())
        return false;
    it->videoQualities = qualities;
    return true;
}

bool SetCameraCapabilities(QString deviceId, bool ptz, bool talk)
{
    Lock lock(cacheMutex());
    const auto it = cache().find(deviceId);
    if (deviceId.isEmpty() || it == cache().end())
        return false;
    it->supportsPtz = ptz;
    it->supportsTalk = talk;
    return true;
}

void SetCameraStatus(QString deviceId, qint32 status)
{
    Lock lock(cacheMutex());
    const auto it = cache().find(deviceId);
    if (!deviceId.isEmpty() && it != cache().end())
        it->status = status;
}

bool IsSharedCamera(QString deviceId)
{
    Lock lock(cacheMutex());
    const auto it = cache().constFind(deviceId);
    if (deviceId.isEmpty() || it == cache().cend())
        return false;
    // Re-enters the lock. Since the record exists, this is its own factoryType, so a device of any
    // other kind is never counted as shared.
    const qint32 kind = GetCameraFactoryType(deviceId);
    // Example: an SDK device (kind 0) with shareStatus "3" is shared, while a second-platform
    // device needs shareFlag 1 instead.
    return (kind == 0 && it->shareStatus == QLatin1String("3")) || (kind == kSecondPlatform && it->shareFlag == 1);
}

QString GetCameraBoxNumber(QString deviceId)
{
    QString boxNumber;
    // Stays empty unless the id names a cached second-platform record.
    withSecondPlatformRecord(deviceId, [&](CameraInfo& record) { boxNumber = record.boxNumber; });
    return boxNumber;
}

void SetCameraBoxNumber(QString deviceId, QString boxNumber)
{
    // Does nothing, and inserts nothing, for any other id.
    withSecondPlatformRecord(deviceId, [&](CameraInfo& record) { record.boxNumber = boxNumber; });
}

QString GetCameraProductId(QString deviceId)
{
    QString productId;
    withSecondPlatformRecord(deviceId, [&](CameraInfo& record) { productId = record.productId; });
    return productId;
}

void SetCameraProductId(QString deviceId, QString productId)
{
    withSecondPlatformRecord(deviceId, [&](CameraInfo& record) { record.productId = productId; });
}
