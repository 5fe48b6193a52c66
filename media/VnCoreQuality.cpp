// The cameras' stream quality: a change asked from the control bar, the quality
// a second-platform camera's configuration names, and what the core knows of
// each camera's quality in this session.
#include "MediaModule.h"
#include "VnCore.h"
#include "VnCore_p.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicerecords/ZRDeviceChannel.h"
#include "devicerecords/ZRDeviceConfig.h"
#include "devicerecords/ZRVideoEncoding.h"
#include "foundation/CSignalCtrlMsg.h"
#include "provider/logbase/LogBase.h"

using namespace mediamodule;

namespace {

constexpr int kVideoQualities = 3;

} // namespace

void VnCore::slotChangeVideoQuality(ZR_VIDEO_QUALITY_E quality)
{
    // The camera framed when the user chose, whatever is framed once the task runs.
    const QString deviceId = getSelectedDeviceId();
    const int session = d->m_qualitySession.load();
    // A quality no camera has, or no camera, asks nothing of anyone: nothing to tell.
    const bool asked = !deviceId.isEmpty() && quality >= 0 && quality < kVideoQualities;
    d->m_singleTaskPool->start([this, deviceId, quality, session, asked] {
        if (changeVideoQuality(deviceId, quality))
            noteVideoQuality(deviceId, quality, session);
        else if (asked)
            tellQualityRefused(session);
    });
}

bool VnCore::changeVideoQuality(const QString& deviceId, int quality)
{
    VN_LOG_INFO(kTag, "slotChangeVideoQuality,quality:{}", quality);
    CameraInfo info;
    FindCameraInfo(deviceId, &info);
    const int kind = GetCameraFactoryType(deviceId);
    if (kind == kFactorySdk) {
        if (quality < 0 || quality >= kVideoQualities)
            return false;
        const pel::_DCAuthInfo auth { deviceId.toStdString(),
            Base::CSingleton<ZRHttpData>::Instance().sdkToken().toStdString(), info.shareId.toStdString() };
        return Base::CSingleton<VnDataCore>::Instance().UpdateVideoQuality(auth, quality) == 0;
    }
    if (kind == kFactorySecondPlatform)
        return Base::CSingleton<ZRNetManager>::Instance().setVideoQuality(deviceId, quality) == 0;
    return false;
}

void VnCore::readConfiguredQuality(const QString& deviceId)
{
    const int session = d->m_qualitySession.load();
    // On the task pool behind any change asked before, so that what it reads is not older than that change.
    d->m_singleTaskPool->start([this, deviceId, session] {
        ZRDeviceConfig config;
        if (Base::CSingleton<ZRNetManager>::Instance().getConfigInfo(deviceId, config) != 0 || config.channels.isEmpty()
            || !config.channels.first()->videoEncoding)
            return;
        const int quality = config.channels.first()->videoEncoding->qualityLevel();
        if (quality >= 0)
            noteVideoQuality(deviceId, quality, session);
    });
}

void VnCore::noteVideoQuality(const QString& deviceId, int quality, int session)
{
    QMetaObject::invokeMethod(
        this,
        [this, deviceId, quality, session] {
            // What a task learnt for a session that ended is no one's now.
            if (deviceId.isEmpty() || session != d->m_qualitySession.load())
                return;
            d->m_videoQualities[deviceId] = quality;
            if (deviceId == getSelectedDeviceId())
                emit hub().signalVideoQualityChanged(ZR_VIDEO_QUALITY_E(quality));
        },
        Qt::QueuedConnection);
}

void VnCore::tellQualityRefused(int session)
{
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session == d->m_qualitySession.load())
                emit hub().signalVideoQualityChangeFailed();
        },
        Qt::QueuedConnection);
}

int VnCore::videoQualityOf(const QString& deviceId) const
{
    return d->m_videoQualities.value(deviceId, -1);
}

void VnCore::forgetVideoQualities()
{
    ++d->m_qualitySession;
    d->m_videoQualities.clear();
}
