#include "ZRDeviceTalk.h"

#include "CMMNotificationClient.h"
#include "MediaModule.h"
#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "VoIPIntegrateMgr.h"
#include "devicerecords/CameraInfoCache.h"
#include "provider/logbase/LogBase.h"
#include "provider/voip/VoipEngine.h"
#include "storeclient/DigitalStoreManager.h"

#include <QMutex>
#include <QMutexLocker>

using namespace mediamodule;

namespace {

const char* const kTalkSuffix = "_ims_Talk";

QString storeProductId(const QString& deviceId)
{
    QString productId;
    if (Base::CSingleton<DigitalStoreManager>::Instance().getDeviceProductId(deviceId, &productId) != 0)
        return QString();
    return productId;
}

// Box-number requests go one at a time: the first one logs in to the voice service.
QMutex& boxMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

ZRDeviceTalk::ZRDeviceTalk()
    : m_lookup(storeProductId)
{
}

int ZRDeviceTalk::start(int window, const QString& deviceId)
{
    VN_LOG_INFO(kTag, "Player Index:{},StartTalk", window);
    // One call a window: a second start while the first is placed finds it running.
    std::lock_guard<std::mutex> lock(m_startMutex);
    if (GetLiveTalkState(window))
        return 0;
    if (!CMMNotificationClient::CheckAudioInputDevice()) {
        VN_LOG_ERROR(kTag, "Player Index:{}, CheckAudioInputDevice error", window);
        return PLAY_APP_CODE_NO_MICROPHONE;
    }
    VoIPIntegrateMgr& voip = Base::CSingleton<VoIPIntegrateMgr>::Instance();
    voip.Init();
    const QString box = boxNumber(deviceId);
    if (box.isEmpty()) {
        VN_LOG_ERROR(kTag, "Player Index:{}, m_strDevId:{}, strBoxNumber is null", window, deviceId);
        return -1;
    }
    const int called = voip.callout(box);
    // A call the engine dropped straight away has no session left.
    const int session = voip.outgoingSession();
    if (called != 0 || session < 0) {
        VN_LOG_ERROR(kTag, "Player strBoxNumber:{}, callout failed: {}", box, called);
        return called == kVoipNoMicrophone ? int(PLAY_APP_CODE_NO_MICROPHONE) : -1;
    }
    m_session = session;
    SetLiveTalkState(window, true);
    return 0;
}

int ZRDeviceTalk::stop(int window, const QString& deviceId)
{
    end(window, deviceId);
    return 0;
}

bool ZRDeviceTalk::end(int window, const QString& deviceId)
{
    std::lock_guard<std::mutex> lock(m_endMutex);
    if (!GetLiveTalkState(window))
        return false;
    VN_LOG_INFO(kTag, "Player Index:{}, m_strDevId:{}, StopTalk", window, deviceId);
    // Only the window's own call is hung up. The wrapper forgets the session whatever the
    // engine answers, so a call it cannot hang up is one the engine holds no more.
    const int session = m_session.exchange(-1);
    if (session >= 0) {
        VoIPIntegrateMgr& voip = Base::CSingleton<VoIPIntegrateMgr>::Instance();
        if (voip.outgoingSession() == session && voip.callHangup() != 0)
            VN_LOG_WARN(kTag, "Player m_strDevId:{}, callHangup failed", deviceId);
    }
    SetLiveTalkState(window, false);
    return true;
}

bool ZRDeviceTalk::endedFromAfar(int window, int session)
{
    std::lock_guard<std::mutex> lock(m_endMutex);
    if (session < 0 || m_session.load() != session || !GetLiveTalkState(window))
        return false;
    VN_LOG_INFO(kTag, "Player Index:{}, the call on session {} ended", window, session);
    m_session = -1;
    SetLiveTalkState(window, false);
    return true;
}

int ZRDeviceTalk::endCause(int reason)
{
    switch (reason) {
    case kVoipNoReply:
        return PLAY_APP_CODE_NETWORK_TIMEOUT;
    case kVoipNoMicrophone:
        return PLAY_APP_CODE_NO_MICROPHONE;
    default:
        return PLAY_APP_CODE_SERVICE_ERROR;
    }
}

QString ZRDeviceTalk::boxNumber(const QString& deviceId)
{
    CameraInfo info;
    if (!FindCameraInfo(deviceId, &info) || !info.supportsTalk)
        return QString();
    QString productId = info.productId;
    if (productId.isEmpty()) {
        productId = m_lookup(deviceId);
        if (productId.isEmpty())
            return QString();
        SetCameraProductId(deviceId, productId);
    }
    if (!info.boxNumber.isEmpty())
        return info.boxNumber;
    QMutexLocker lock(&boxMutex());
    // A login that failed is tried again by the next talk; its failure shows as an empty box number.
    VoIPAccountLogin();
    const QString box = Base::CSingleton<VoIPIntegrateMgr>::Instance().getBoxNumber(productId);
    VN_LOG_DEBUG(kTag, "box number of {}: {}", productId, box);
    if (box.isEmpty() || box == QLatin1String(kTalkSuffix))
        return QString();
    SetCameraBoxNumber(deviceId, box);
    VN_LOG_INFO(kTag, "get box number finish!device id: {}, productId: {}, box number: {}", deviceId, productId, box);
    return box;
}

void ZRDeviceTalk::fetchDeviceTalkInfo(const QString& deviceId)
{
    if (deviceId.isEmpty() || !GetCameraProductId(deviceId).isEmpty())
        return;
    const QString productId = m_lookup(deviceId);
    VN_LOG_INFO(kTag, "deviceId:{},get_productId_is:{}", deviceId, productId);
    if (!productId.isEmpty())
        SetCameraProductId(deviceId, productId);
}
