#pragma once

#include "DeviceSettingRecords.h"

#include "foundation/ManagerBase.h"
#include "provider/logbase/CSingleton.h"
#include "provider/logbase/VnTypes.h"

#include <QJsonObject>
#include <QString>

#include <list>
#include <memory>
#include <mutex>
#include <string>

// The device-settings manager: the settings pages emit its request signals on
// the GUI thread and the same-named slots answer on the manager's own thread.
// It reaches no device itself, so a request to change a setting answers with a
// failure rather than a success nothing backs. The ids of the open settings
// window may be set and read from any thread.
class MgrPcSetting : public ManagerBase, public Base::CSingleton<MgrPcSetting> {
    Q_OBJECT
public:
    // The answer of a change no device platform call carries out yet.
    static constexpr VnStatus kNotCarriedOut = -1;

    // Called after each login; the manager keeps nothing per login.
    void init();

    void setDeviceIds(const std::string& deviceId, const std::string& channelNo, const std::string& deviceToken);
    std::string getDeviceId() const;
    std::string getChannelNo() const;
    std::string getDeviceToken() const;
    // The local offset from UTC in whole hours, taken at construction.
    int getTimeZone() const { return m_timeZoneHour; }

signals:
    void signalGetDeviceCurrentSettings();
    void signalModifyCameraStatus(VnBoolean aStatus);
    void signalModifyHDStatus(VnBoolean aOpen);
    void signalModifyCameraSound(VnBoolean aOpen);
    void signalModifyStatusLight(VnBoolean aOpen);
    void signalModifyCameraImageRotate(VnBoolean aOpen);
    void signalModifySoundSensitivity(VnUInt32 aSensitivity);
    void signalModifyMotionSensitivity(VnUInt32 aSensitivity);
    void signalModifyPersonRegion();
    void signalFormatSDCard();
    void signalRestartDevice();
    void signalRemoveDevice();
    void signalConnectWifi(std::string aBssid, std::string aEncryption, std::string aSsid, std::string aKey);
    void signalFinishGetCameraDetail(VnStatus aStatus, std::shared_ptr<CAMERA_DETAIL> aResp);
    void signalZrFinishGetCameraDetail(VnStatus status, QJsonObject deviceFullInfo);
    void signalZrFinishGetDeviceCurrentSettings();
    void signalStartGetSdCardInfo();
    void signalGetSdCardInfo(VnStatus aStatus, VnInt64 aFreeSize, VnInt64 aTotalSize, VnBoolean aWritable);
    void signalChangeRecordModel(int nModel);
    void signalFinishReboot(VnStatus aStatus);
    void signalFinishDelete(VnStatus aStatus);
    void signalFinishGetWifiList(std::shared_ptr<std::list<WIFI_NETWORK_ITEM>> aListWifiNetwork);
    void signalSetPassengerFlowRegion(int x, int y, int width, int heigth);
    void signalSetPassengerFlowSchedules(VnInt64 startTime, VnInt64 endTime);
    void signalSetPassengerFlowStatus(bool bOn);
    void signalPassengerFlowSettingResult(VnStatus aStatus);
    void signalFinishConnectWiFi(QString aDeviceId, QString wifiName, VnStatus aStatus);
    void signalStartWaitting();
    void signalFormatSdCardEnd(int result);
    void signalGetThumbnail();
    void signalDeviceDelete();
    void signalModifyTimeZone(std::string strTimeZone);
    void signalUpdateDeviceCusInfo(QString strDeviceId, QString strNewCusInfo);
    void signalRequestSDCardFinish();

public slots:
    void slotGetCameraDetail();
    void slotGetDeviceCurrentSettings();
    void slotGetWifiList();
    void slotModifyCameraStatus(VnBoolean aStatus);
    void slotModifyHDStatus(VnBoolean aOpen);
    void slotModifyCameraSound(VnBoolean aOpen);
    void slotModifyStatusLight(VnBoolean aOpen);
    void slotModifyCameraImageRotate(VnBoolean aOpen);
    void slotModifySoundSensitivity(VnUInt32 aSensitivity);
    void slotModifyMotionSensitivity(VnUInt32 aSensitivity);
    void slotModifyPersonRegion();
    void slotFormatSDCard();
    void slotRestartDevice();
    void slotDeleteDevice();
    void slotConnectWifi(std::string aBssid, std::string aEncryption, std::string aSsid, std::string aKey);
    void slotChangeRecordModel(int nModel);
    void slotSetPassengerFlowRegion(int x, int y, int width, int heigth);
    void slotSetPassengerFlowSchedules(VnInt64 startTime, VnInt64 endTime);
    void slotSetPassengerFlowStatus(bool bOn);
    void slotGetThumbnail();
    void slotModifyTimeZone(std::string strTimeZone);

private:
    friend class Base::CSingleton<MgrPcSetting>;
    MgrPcSetting();
    void initConnections();
    // Both the device id and the device token are known.
    bool idsSet() const;
    // The change answer of a modify request while the ids are set.
    void answerChange(const char* what);

    mutable std::mutex m_idsMutex;
    std::string m_deviceId;
    std::string m_channelNo;
    std::string m_deviceToken;
    int m_timeZoneHour = 8;
};
