/*
 * Serves settings requests for the device whose ids setDeviceIds stores. Each request signal is
 * auto-connected to a slot of this object, so a signal emitted from another thread runs its slot
 * on this object's thread. The ids sit behind their own mutex and are read only as copies, and
 * most slots act only while both the device id and the token are set. A change slot that answers
 * does so at once, with kNotCarriedOut or -1, either on the shared message hub or on this object's
 * own result signals.
 */
#include "MgrPcSetting.h"

#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/MgrDevThumbnail.h"
#include "provider/logbase/LogBase.h"

#include <QDateTime>

namespace {

// Log tag for the settings messages.
constexpr char kTag[] = "VnPcSettings";

CSignalCtrlMsg& hub()
{
    // The process-wide message hub that carries change results.
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

} // namespace

MgrPcSetting::MgrPcSetting()
    : m_timeZoneHour(QDateTime::currentDateTime().offsetFromUtc() / 3600)
{
    // Wired in the constructor, so the request signals work before init is called.
    initConnections();
}

void MgrPcSetting::init() { }

void MgrPcSetting::initConnections()
{
    connect(this, &MgrPcSetting::signalGetDeviceCurrentSettings, this, &MgrPcSetting::slotGetDeviceCurrentSettings);
    connect(this, &MgrPcSetting::signalModifyCameraStatus, this, &MgrPcSetting::slotModifyCameraStatus);
    connect(this, &MgrPcSetting::signalModifyHDStatus, this, &MgrPcSetting::slotModifyHDStatus);
    connect(this, &MgrPcSetting::signalModifyCameraSound, this, &MgrPcSetting::slotModifyCameraSound);
    connect(this, &MgrPcSetting::signalModifyStatusLight, this, &MgrPcSetting::slotModifyStatusLight);
    connect(this, &MgrPcSetting::signalModifyCameraImageRotate, this, &MgrPcSetting::slotModifyCameraImageRotate);
    connect(this, &MgrPcSetting::signalModifySoundSensitivity, this, &MgrPcSetting::slotModifySoundSensitivity);
    connect(this, &MgrPcSetting::signalModifyMotionSensitivity, this, &MgrPcSetting::slotModifyMotionSensitivity);
    connect(this, &MgrPcSetting::signalModifyPersonRegion, this, &MgrPcSetting::slotModifyPersonRegion);
    connect(this, &MgrPcSetting::signalFormatSDCard, this, &MgrPcSetting::slotFormatSDCard);
    connect(this, &MgrPcSetting::signalRestartDevice, this, &MgrPcSetting::slotRestartDevice);
    connect(this, &MgrPcSetting::signalRemoveDevice, this, &MgrPcSetting::slotDeleteDevice);
    connect(this, &MgrPcSetting::signalConnectWifi, this, &MgrPcSetting::slotConnectWifi);
    connect(this, &MgrPcSetting::signalChangeRecordModel, this, &MgrPcSetting::slotChangeRecordModel);
    connect(this, &MgrPcSetting::signalSetPassengerFlowRegion, this, &MgrPcSetting::slotSetPassengerFlowRegion);
    connect(this, &MgrPcSetting::signalSetPassengerFlowSchedules, this, &MgrPcSetting::slotSetPassengerFlowSchedules);
    connect(this, &MgrPcSetting::signalSetPassengerFlowStatus, this, &MgrPcSetting::slotSetPassengerFlowStatus);
    connect(this, &MgrPcSetting::signalGetThumbnail, this, &MgrPcSetting::slotGetThumbnail);
    connect(this, &MgrPcSetting::signalModifyTimeZone, this, &MgrPcSetting::slotModifyTimeZone);
}

void MgrPcSetting::setDeviceIds(const std::string& deviceId, const std::string& channelNo, const std::string& deviceToken)
{
    // All three ids are replaced under one lock, but each getter copies only one of them, so two
    // separate gets can straddle a change.
    std::lock_guard<std::mutex> lock(m_idsMutex);
    m_deviceId = deviceId;
    m_channelNo = channelNo;
    m_deviceToken = deviceToken;
}

std::string MgrPcSetting::getDeviceId() const
{
    std::lock_guard<std::mutex> lock(m_idsMutex);
    return m_deviceId;
}

std::string MgrPcSetting::getChannelNo() const
{
    std::lock_guard<std::mutex> lock(m_idsMutex);
    return m_channelNo;
}

std::string MgrPcSetting::getDeviceToken() const
{
    std::lock_guard<std::mutex> lock(m_idsMutex);
    return m_deviceToken;
}

bool MgrPcSetting::idsSet() const
{
    std::lock_guard<std::mutex> lock(m_idsMutex);
    // The channel number is not required; an empty device id or token counts as unset.
    return !m_deviceId.empty() && !m_deviceToken.empty();
}

void MgrPcSetting::answerChange(const char* what)
{
    // Without ids the request is dropped, and no result signal is emitted at all.
    if (!idsSet())
        return;
    // what names the request in the log, beside the result code.
    VN_LOG_INFO(kTag, "===settings==={},ret:{}", what, kNotCarriedOut);
    emit hub().signalFinishChangeSetting(kNotCarriedOut);
}

void MgrPcSetting::slotGetCameraDetail()
{
    // Reports 0 with an empty detail record each time.
    emit signalFinishGetCameraDetail(0, std::make_shared<CAMERA_DETAIL>());
}

void MgrPcSetting::slotGetDeviceCurrentSettings()
{
    // Only the device id is checked here, not the token as idsSet checks it.
    if (!getDeviceId().empty())
        slotGetCameraDetail();
}

void MgrPcSetting::slotGetWifiList() { }

void MgrPcSetting::slotModifyCameraStatus(VnBoolean)
{
    answerChange("ModifyCurrentSettingCameraStatus");
}

void MgrPcSetting::slotModifyHDStatus(VnBoolean)
{
    answerChange("ModifyHDStatus");
}

void MgrPcSetting::slotModifyCameraSound(VnBoolean)
{
    answerChange("ModifyCameraSound");
}

void MgrPcSetting::slotModifyStatusLight(VnBoolean)
{
    answerChange("ModifyStatusLight");
}

void MgrPcSetting::slotModifyCameraImageRotate(VnBoolean)
{
    answerChange("ModifyCameraImageRotate");
}

void MgrPcSetting::slotModifySoundSensitivity(VnUInt32)
{
    answerChange("ModifySoundSensitivity");
}

void MgrPcSetting::slotModifyMotionSensitivity(VnUInt32)
{
    answerChange("ModifyMotionSensitivity");
}

void MgrPcSetting::slotModifyPersonRegion() { }

void MgrPcSetting::slotFormatSDCard()
{
    if (!idsSet())
        return;
    emit signalStartWaitting();
    // Nothing formats the card yet: the wait ends at once with a failure, not at its time-out.
    emit signalFormatSdCardEnd(kNotCarriedOut);
}

void MgrPcSetting::slotRestartDevice() { }

void MgrPcSetting::slotDeleteDevice() { }

void MgrPcSetting::slotConnectWifi(std::string, std::string, std::string, std::string) { }

void MgrPcSetting::slotChangeRecordModel(int)
{
    // Answers -1 on the hub, rather than kNotCarriedOut.
    if (idsSet())
        emit hub().signalFinishChangeSetting(-1);
}

void MgrPcSetting::slotSetPassengerFlowRegion(int, int, int, int)
{
    // This result goes out on the object's own passenger-flow signal, not on the hub.
    if (idsSet())
        emit signalPassengerFlowSettingResult(-1);
}

void MgrPcSetting::slotSetPassengerFlowSchedules(VnInt64, VnInt64) { }

void MgrPcSetting::slotSetPassengerFlowStatus(bool) { }

void MgrPcSetting::slotGetThumbnail()
{
    if (!idsSet())
        return;
    // The data core's thumbnail manager may be null, and then no thumbnail is requested.
    MgrDevThumbnail* thumbnails = Base::CSingleton<VnDataCore>::Instance().thumbnailManager();
    if (thumbnails)
        thumbnails->RequestAddSelfThumbnail(QString::fromStdString(getDeviceId()));
}

void MgrPcSetting::slotModifyTimeZone(std::string) { }
