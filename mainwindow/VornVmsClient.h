#pragma once

#include "ModalFrameSlot.h"
#include "TokenRefreshBudget.h"

#include "uikit/CBaseWindow.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <string>

class CTitleWidget;
class DatabaseNotice;
class MendedRecordingsNotice;
class MemberInfoModel;
class QTimer;
class ClientServices;
class WgtAbout;
class WgtChangeLanguage;
class WgtPathConfig;
class WgtSetting;
template <typename T> class WgtModalBase;
class ExtraListWiget;
class HomeTabWidget;
class NetworkTip;
class PageDownloadDialog;
class PushLinkDownNotice;
class PushUnavailableNotice;
class SubscribingCustomerAnalysisDialog;
class WgtSettingsMain;
class ZRSuspectAlertDlg;
class WgtAddGroup;
class WgtVideoDownload;
struct StruAlarmMsgInfo;

namespace Ui {
class OravinClass;
}

// The one main window: the title bar, the side lists of the store services,
// the device panel and the stack of five pages (0 live and playback video,
// 1 web page, 2 more apps, 3 store alert sound, 4 alarm videos). It switches
// pages with the title bar's menu, starts what a double click on a device
// asks for, opens the platform's web pages with the login data, shows its
// modal windows over itself and ends the process when it is closed. GUI
// thread only.
class VornVmsClient : public CBaseWindow {
    Q_OBJECT
public:
    // Asks where a download goes, proposing a file in a folder; empty when the user cancels.
    using SavePathChooser = std::function<QString(const QString& proposedPath)>;
    // The push companion's first restart waits this long; each further one twice as long,
    // until a push stream is open again. Once the cloud answers again a link that is down
    // opens at once, if its last start is this long ago.
    static constexpr int kFirstRestartDelayMs = 500;
    static constexpr int kEarliestReopenMs = 5000;

    explicit VornVmsClient(QWidget* parent = nullptr);
    ~VornVmsClient() override;

    CTitleWidget* titleWidget() const;

    // At most as large as the screen, keeping the top-left corner.
    void fitToDesktop();
    // Covers the whole window with the frame (a modal frame's veil) and shows it.
    void showCentered(QWidget* frame);
    void attachLiveDevice(const QString& deviceId, const QString& deviceName);
    void attachPlaybackDevice(const QString& deviceId, const QString& deviceName);
    void showAlarmPage();
    void showHomePanel();
    void setAlarmPageDevice(const QString& deviceId);

    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }

    // The push link (VornVmsClientPush.cpp). The callbacks run on the IPC
    // library's thread and only hand their data to the GUI thread.
    void startPushProcess();
    void reopenPushLinkNow();
    static void NotifyMsgCallback(void* user, const char* msg, int len);
    static void timeoutCallback(void* user, int index);

signals:
    // Declared for the permission and login flows; nothing sends them yet.
    void signalPermissionsDidChanged();
    void signalShowLogin();
    void signalLoginSucc(QString loginData);
    // Member alerts through the meta-object; the push link calls the slot directly.
    void signal_showIntelligentAlert(QVector<std::shared_ptr<MemberInfoModel>> alerts);
    void signalRecvSubProcessMsg(QString strMsg);
    void signalSubProcessExit(int index);
    void signalHideHomeHistory();
    void signalShowHomeHistory();

public slots:
    void slotOnSwitchMenu(int index);
    void slotDeviceDoubleClick(QModelIndex aIndex);
    void slotShowAddGroup();
    void slotShowNetworkNotConnectTip();
    void slotDownLoadFile(QString strPath, QString strFileName);
    void slotLoginFinish();
    // A device's settings window over this window, filled for the device.
    void slotShowSettings(std::string aDeviceId, std::string aChannelNo, std::string aDeviceToken);

    // The platform's web pages (VornVmsClientWebPages.cpp).
    void slotUserManual();
    void onMemberManager();
    void onMemberAnalysis();
    // A page's token expired: a fresh token, then the page again.
    void slotRefreshToken4Web(QString reloadUrl);
    void onShowSubscribingDialog(QString url);
    void onCloseSubscribingDialog();
    void slotDeviceNodeInspcDblClick(QModelIndex aIndex);
    // A page asks to play an alarm event: the pop-up player, modal, for the event's span.
    void slotEventListPlay(
        QString startTimeStr, QString endTimeStr, QString strDeviceId, QString strDeviceName, int alarmType);
    // The same player for a caller that sets no speed.
    void slotEventListPlayWithoutSpeed(
        QString startTimeStr, QString endTimeStr, QString strDeviceId, QString strDeviceName, int alarmType);
    // Tells that the camera's alarm videos need a cloud video service it lacks.
    void slotShowNoServiceWnd(QString strDeviceName, int alarmType);
    // The video download window over this window, starting at the instant
    // (milliseconds since the epoch, 0 for the last or a default start).
    void slotShowDownloadVideo(int64_t startMs);
    // Places for alarm-message tips and member-alert playback; nothing is shown yet.
    void slotShowAlarmMsgTip(std::shared_ptr<StruAlarmMsgInfo> struInfo, bool suportFullRelay);
    void slotShowSuspectPlayback(QString macId, qlonglong time);
    // Plays again, each in its cell, the devices the user's grid last held.
    void slotOpenExVideo();

    // The settings drop-down and the preference pages (VornVmsClientSettings.cpp).
    // A fresh drop-down, hidden, in place of the last one.
    void slotReNewSetting();
    void slotShowSettingWgt(QPoint point);
    void slotShowPathSettingWnd();
    void slotShowAboutWnd();
    void slotShowChangeLanguageWnd();
    // The push link and pushed messages (VornVmsClientPush.cpp).
    void slotLoginSucc();
    void slotSubProcessExit(int index);
    void slotRecvSubProcessMsg(QString strMsg);
    void parseRecvGrpcMsg(QString strType, QJsonObject json);
    // A refused cloud request: 1011 and 1014 ask the user to log in again.
    void onRivuzuNetworkResultCode(int errorCode);

    // Member alerts of a pushed face alarm, completed by the store service
    // (VornVmsClientStore.cpp). The alert dialog is made on the first alert
    // and kept for the life of the window.
    void slotShowIntelligentAlert(QVector<std::shared_ptr<MemberInfoModel>> alerts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showDeviceListFailure();
    void initUi();
    // The device panel, the more-apps page and the store and inspection
    // lists in their places in the form.
    void installSidePanels();
    // Back from a store service: the apps page alone.
    void showAppsPage();
    void initConnect();
    void hideSideLists();
    // After any log-out: camera mode, side lists, pages and device trees as a fresh start has them.
    void resetSession();
    // A page switch that waited through a log-out (in a nested loop) does not finish.
    bool sessionEndedSince(int sessionNumber) const { return sessionNumber != m_sessionNumber; }
    void initWebPageConnect();
    // Page 1 of the stack with the page loaded; returns when it is ready or timed out.
    void showWebPage(int pageId, const QString& url);
    void openShopAssistant();
    void openVideoInspection();
    // The inspection page of the camera, or a blank page unless it is an SDK camera.
    void openInspectedCamera(const QString& cameraId, int factoryType);
    void openInspectionListPage(int pageId);
    void handleCustomerAnalysis(const QString& deviceId);
    void initSettingConnect();
    void initStoreConnect();
    void showStoreSettings();
    void initPushLink();
    void showMemberAlert(const QJsonObject& json);
    // The re-login notice (once at a time); its Confirm logs out to the login dialog.
    void askToLogInAgain();

    std::unique_ptr<Ui::OravinClass> ui;
    std::shared_ptr<ClientServices> m_services;
    std::unique_ptr<NetworkTip> m_networkTip;
    // A device list failed while the window was hidden: told once it shows.
    bool m_deviceListFailed = false;
    DatabaseNotice* m_databaseNotice = nullptr;
    MendedRecordingsNotice* m_mendedNotice = nullptr;
    QString m_strLastDeviceId;
    SavePathChooser m_chooseSavePath;
    // The page download in progress, if any.
    QPointer<PageDownloadDialog> m_pageDownload;
    QPointer<SubscribingCustomerAnalysisDialog> m_pSubscribingDlg;
    ModalFrameSlot<WgtSettingsMain> m_settings;
    QPointer<WgtSetting> m_pSetting;
    // Made on first use; the window owns them.
    WgtModalBase<WgtPathConfig>* m_pPathConfig = nullptr;
    WgtModalBase<WgtAbout>* m_pAbout = nullptr;
    WgtModalBase<WgtChangeLanguage>* m_pChangeLanguage = nullptr;
    std::shared_ptr<ZRSuspectAlertDlg> m_spSuspectAlertDlg;
    // True exactly while the re-login notice is open.
    bool m_bReloginNoticeShown = false;
    // Counts the log-outs.
    int m_sessionNumber = 0;
    // A companion that ends is restarted after a growing pause, and only while logged in.
    QTimer* m_pushRestart = nullptr;
    int m_restartDelayMs = kFirstRestartDelayMs;
    QElapsedTimer m_sincePushStart;
    PushUnavailableNotice* m_pushUnavailable = nullptr;
    PushLinkDownNotice* m_pushLinkDown = nullptr;
    HomeTabWidget* m_homePanel = nullptr;
    ExtraListWiget* m_storeMenu = nullptr;
    ModalFrameSlot<WgtAddGroup> m_spAddGroup;
    ModalFrameSlot<WgtVideoDownload> m_spVideoDownload;
    TokenRefreshBudget m_pageTokenRefreshes;
};
