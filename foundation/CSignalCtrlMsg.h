#pragma once

#include "MediaTypes.h"
#include "provider/logbase/CSingleton.h"
#include "provider/logbase/VnTypes.h"
#include "provider/player/PlayerRecords.h"

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <string>

// Program-wide event hub. The signal list is the contract between the subsystems:
// names, argument types and order are fixed, since receivers connect by signature text.
// Lists travel by const reference so that receivers in other threads get them queued.
class CSignalCtrlMsg : public QObject, public Base::CSingleton<CSignalCtrlMsg> {
    Q_OBJECT
    friend class Base::CSingleton<CSignalCtrlMsg>;

signals:
    void signalSwitchHomeMenu(int aMenu);
    void signalShowLoginWiget();
    void signalForceUpdate();
    void signalSelectedVideo(int aIndex);
    void signalSplitScreenModeChange(SPLIT_SCREEN_MODE aMode);
    void signalGetDeviceSpecificRegion(std::string aDeviceId, VnInt64 aStartTime, VnInt64 aEndTime);
    void signalScreenShotFinish(VnStatus aStatus, QString aPhotoPath);
    void signalGetSectionAndEventListStart();
    void signalGetSectionAndEventListFinish(
        const SpecificRegionList& aRegionSection, const SpecificRegionList& aRegionEvent);
    void signalZRGetSectionAndEventListFinish(
        const SpecificRegionList& aRegionSection, const SpecificRegionList& aRegionEvent);
    void signalEventListFinish(QString deviceId, EventList eventList);
    void signalThumbnail(QString eventId, QPixmap pixmap);
    void signalClearSectionAndEventLis();
    void signalResetCalenderDate(QDate date);
    void signalPlaybackAlreadyPlaying();
    void signalDeviceAlreadyPlayInIndex(int aIndex);
    void signalVideoModeChange(VIDEO_MODE aVideo);
    void signalRecordStatusChange(bool aStart, VnStatus aStatus, QString aFilePath);
    void signalPlayStatusChange(PLAY_STATUS_E aPlayStatus, QVariant aDetail);
    void signalTalkStatusChange(VnBoolean aStart, VnStatus aStatus);
    void signalUIMuteChange(VnBoolean aMute);
    void signalDeviceAlreadyPlayback();
    void signalVideoInfoChange();
    void signalAddHistoryRecord(QString aDeviceId);
    void signalDelDbData();
    void sginallUILanDeviceVerifyResult(VnUInt32 aResult);
    void signalLogout();
    void signalCheckAndSetCurrentPlaybackTime(VnInt64 aTime, bool bEventPlay);
    void signalAddGbDeviceThumbnail(QString aDevId);
    void signalUIHasDeviceRecord();
    void signalUIOpenAlreadySaveFile(QString aFolderPath, QString aThumbnailPath);
    void signalUIOpenDownloadAlreadySaveFile(QString aFolderPath);
    void signalUIStopAllEnable(bool aEnable);
    void signalChangeSplitScreenVideoSound(bool aEnable);
    void signalAppendLanVerify(QString aDeviceId, QString aUserName, QString aPassword, QString aKey3);
    void signalSetOsdVisible(VnBoolean aVisible);
    void signalSearchFinish();
    void signalChangePlaybackUtcOffset(int aUtcOffset);
    void signalShowNetworkNotConnect();
    void signalDeviceNameChange(QString strNewDeviceName);
    void signalChangeVideoQuality(VnBoolean bHd);
    void signalKickout();
    void signalKickPassModify();
    void signalKickoutByDeleted();
    void signalCameraOSDInfoChanged(QString deviceId);
    void signalMainWindowStateChanged(Qt::WindowStates state);
    void signalDeviceAlarm(QJsonObject obj);
    void signalSwitchOrg();
    void signalSwitchMap();
    void signalExpandAll();
    void signalConfigureCoordinates(QString id, QString name, int type, QString lon, QString lat);
    void signalVideoQualityChanged(ZR_VIDEO_QUALITY_E quality);
    void signal_zr_supportVideoQualityList(QList<ZR_VIDEO_QUALITY_E> list);
    void signal_changeAppName(QString appName);
    void signal_appTabConfigs(QString configJsonStr);
    void signal_currentDeviceSupport4K(bool isSupport);
    void signal_changeTabTo(int aId);
    void signal_pressedEscKey();
    void signalNeedUpdate();
    void signal_showGuangboTab(bool isShow);
    void signalShowDeviceName();
    void signal_setPlaybackSpeed(VIDEO_SPEED speed);
    void signal_move_event();
    void signal_setDeviceNameLabel(QString deviceName);
    void signalModifyStartTime(qlonglong aStartTime);
    void signalShowSettings(std::string aDeviceId, std::string aChannelNo, std::string aDid);
    void signalShowTips(QString aText, bool aSuccess);
    void signalExit();
    void signalShowDlgWaiting(int aShow);
    void signal_zr_UIChangeTimelineDate(VnInt64 aTime);
    void signal_zr_UIChangeTimelineTime(VnInt64 aTime);
    void signal_yunGuangboLoginDidFinished();
    void signal_recordPlayTime(PLAY_STATUS_E status);
    void signal_showYanganWgt(QString deviceId, QString deviceName);
    void signalAlarmWgtClose();
    void signalFinishChangeSetting(VnStatus aStatus);
    void signalUpdateDeviceName(QString strDeviceId, QString strNewDeviceName);
    void signalVoiceButtonMuteChange(bool isMuted);
    void signalNotifyPopVideoTip(bool aMute);
    void signalClearVideoUI();
    void signalRefreshDeviceList();
    void signalDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E devStatus);
    void signalNotifyControlSetPlayBackVolumn();
    void signalUpdataDigitalSet();
    void signalChangeTimeLineGetConnect(bool isConnect);
    void signalChangeStopRecordBtn();
    void signalInitControlWgt();
    void signalPlaybackUISetMute();
    void signalInspectionListExpandAll();
    void signalClearMemberInfo();
    void signalGotIdNow(QString devId);
    void signalDevListRefreshFinish();
    void signalNetworkResultCode(int errorCode);
    // The playing time of one video window (-1 playback, -2 event list, 0..15 the grid).
    void signalWindowPlayTime(int aWindow, VnInt64 aTime);
    // The settings drop-down's update entry: the update window on the page of its state.
    void signalShowCheckUpdateWnd();
    // The playback day's sections could not be listed (dayStart: its midnight on the devices' clock):
    // what was recorded that day is unknown, which is no empty day.
    void signalSectionListFailed(VnInt64 dayStart);
    // The day's sections were listed but its events, the strip's marks, could not be.
    void signalEventMarksFailed();
    // A recording of any window ended at a failed write: the cause (an application code) and
    // the file kept with what was written, empty when none was.
    void signalRecordWriteFailed(VnStatus aCause, QString aKeptFile);
    // The start-up mended recordings a crash cut short (VnCore::takeMendedRecordings).
    void signalRecordingsMended();
    // A quality change or PTZ command for the framed camera that its service refused or never answered.
    void signalVideoQualityChangeFailed();
    void signalPtzControlFailed();
    // A call of any window ended without the user hanging up; aCause is an application code.
    void signalTalkEnded(VnStatus aCause);

private:
    CSignalCtrlMsg() = default;
};
