// Answers of the device centre and pushes of the message service. Both
// arrive on the provider's threads; everything they change is changed on
// the GUI thread, one report after another in arrival order.
#include "VnDataCore.h"

#include "DeviceInfoCache.h"
#include "ModelInspection.h"
#include "ModelStore.h"
#include "VnDataCore_p.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "provider/logbase/LogBase.h"

#include <cstring>

namespace {

constexpr char kTag[] = "VnDataCore";
constexpr size_t kDeviceIdBufferSize = 128;

// Status codes of the message service.
enum DeviceStatusCode {
    kOnline = 0,
    kOffline = 1,
    kAdded = 2,
    kUnbound = 3,
    kChanged = 4,
    kUnshared = 5,
    kSleeping = 6,
    kOffByOwner = 7,
};

} // namespace

void VnDataCore::OnGetDeviceConfig(int code, std::shared_ptr<pel::DeviceConfig> config, void* userData)
{
    QString deviceId;
    if (userData) {
        // userData is the buffer made by deviceIdBuffer: 128 zero-filled bytes, so strnlen,
        // bounded at 127, never reads past its end.
        const char* buffer = static_cast<const char*>(userData);
        deviceId = QString::fromUtf8(buffer, int(strnlen(buffer, kDeviceIdBufferSize - 1)));
        // This answer owns the buffer and frees it once the id is copied; the sender frees it only
        // when the request could not be started.
        delete[] static_cast<char*>(userData);
    }
    VN_LOG_INFO(kTag, "deviceId {},nCode {}", deviceId, code);
    // config is captured as a shared pointer, so the answer stays alive until the queued apply
    // runs on the GUI thread.
    onGuiThread([this, deviceId, code, config] { applyDeviceConfig(deviceId, code, config); });
}

void VnDataCore::applyDeviceConfig(const QString& deviceId, int code, std::shared_ptr<pel::DeviceConfig> config)
{
    // A failed answer carries no data, and a device that left the cache is not brought back.
    CameraInfo info;
    if (code != 0 || !config || deviceId.isEmpty() || !FindCameraInfo(deviceId, &info))
        return;
    info.configFlag2 = config->configFlag2;
    info.supportsPtz = config->supportsPtz;
    info.supports4K = config->configFlag1;
    info.supportsTalk = config->supportsTalk;
    info.supportsFaceDetection = config->supportsFaceDetection;
    info.cloudValue = config->cloudPresent ? config->cloudValue : 0;
    info.cloudRawValue = config->cloudValue;
    // E.g. present with value 5 gives cloudValue 5, raw 5 and status 1; absent with value 5 gives
    // cloudValue 0, raw 5 and status 0.
    info.cloudStatus = config->cloudPresent && config->cloudValue > 0 ? 1 : 0;
    info.configText1 = QString::fromStdString(config->configText1);
    info.configText2 = QString::fromStdString(config->configText2);
    info.detailText = QString::fromStdString(config->detailText);
    info.cameraType = QString::fromStdString(config->cameraType);
    info.status = 0;
    // Status is 1 only for a valid code 1, 7 for a valid code 4, and 0 in every other case.
    if (config->statusValid) {
        if (config->statusCode == 1)
            info.status = 1;
        else if (config->statusCode == 4)
            info.status = 7;
    }
    SetCameraInfo(deviceId, info);

    // Face detection is only ever set here, never cleared; in mode 1 the face list is appended
    // again at once.
    if (info.supportsFaceDetection) {
        d->m_deviceFlags->setFaceDetect(deviceId, true);
        if (d->m_camerasMode.load() == 1)
            slotAppendFaceDetectionDevLists();
    }
    d->m_deviceFlags->setTalk(deviceId, info.supportsTalk);
    d->m_deviceFlags->setPtz(deviceId, info.supportsPtz);
    d->m_deviceFlags->setCloudStatus(deviceId, info.cloudStatus);
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalGotIdNow(deviceId);
}

void VnDataCore::Onlogin(int result)
{
    if (result != 0)
        VN_LOG_ERROR(kTag, "onloging error, ret is {}", result);
}

void VnDataCore::OnDeviceStatus(const std::string& deviceId, int status)
{
    const QString id = QString::fromStdString(deviceId);
    // The id is converted here and captured by value, so the queued call owns its copy.
    onGuiThread([this, id, status] { applyDeviceStatus(id, status); });
}

void VnDataCore::applyDeviceStatus(const QString& deviceId, int code)
{
    CameraInfo info;
    // Its result is ignored: info serves only the log, which shows an empty name for an unknown
    // device.
    FindCameraInfo(deviceId, &info);
    VN_LOG_INFO(kTag, "deviceName {},deviceId {},EDevStatus {}", info.name, deviceId, code);
    // Added and changed devices re-fetch both lists on the pool; no status signal is emitted for
    // them.
    if (code == kAdded || code == kChanged) {
        slotRefreshCameraList();
        return;
    }
    if (d->m_inspectionModel)
        d->m_inspectionModel->setDeviceOnline(deviceId, code == kOnline);
    // An invalid index when the store has no row for the device.
    const QModelIndex row = d->m_storeModel ? d->m_storeModel->findDevice(deviceId) : QModelIndex();
    const PlayRegistryHooks hooks = playRegistryHooks();

    int signalValue = 1;
    switch (code) {
    case kOnline:
    case kOffline:
    case kSleeping:
    case kOffByOwner: {
        // Indexed by the code, which can only be 0, 1, 6 or 7 here: online gives 1, offline 0,
        // sleeping 6 and off by owner 7.
        static const int statusOf[] = { 1, 0, 0, 0, 0, 0, 6, 7 };
        const int status = statusOf[code];
        SetCameraStatus(deviceId, status);
        if (d->m_storeModel)
            d->m_storeModel->updateOnlineCount(deviceId, status);
        if (code == kOnline && hooks.deviceOnline)
            hooks.deviceOnline(deviceId);
        if (code == kOffline && hooks.deviceOffline)
            hooks.deviceOffline(deviceId);
        signalValue = status;
        break;
    }
    case kUnbound:
    case kUnshared:
        slotDelHistoryRecord(deviceId);
        RemoveCameraInfo(deviceId);
        if (d->m_storeModel && row.isValid())
            d->m_storeModel->removeDeviceRow(row);
        // Unbound emits 4 and unshared 5; any code not handled above changes nothing and still
        // emits 1.
        signalValue = code == kUnbound ? 4 : 5;
        break;
    default:
        break;
    }
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalDeviceStatusChanged(
        deviceId, static_cast<ZR_DEV_STATUS_E>(signalValue));
}

void VnDataCore::OnKickout(const std::string& text1, const std::string& text2, int64_t number)
{
    // Only logged, with the account text masked.
    VN_LOG_DEBUG(kTag, "account={} reason={} time={}", Base::MaskSecret(text1), text2, number);
}
