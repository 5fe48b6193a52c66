// The main window's part in the platform's web pages: which page each entry
// opens, the device the customer-analysis page is told about, the reload a
// page asks for when its token expired, and the subscription dialog.
#include "VornVmsClient.h"

#include "CTitleWidget.h"
#include "ClientServices.h"
#include "CustomerAnalysisDevice.h"
#include "PlatformUrl.h"
#include "WebPageAddress.h"
#include "ui_VornVmsClient.h"

#include "cloud/LogMask.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/DeviceMarks.h"
#include "datacore/ModelInspection.h"
#include "datacore/VnDataCore.h"
#include "devicelist/ExtraListWiget.h"
#include "devicelist/HomeTabWidget.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/VmsCtrlStatus.h"
#include "foundation/ZREventName.h"
#include "playback/WgtPlayBack.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/logbase/LogBase.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/SubscribingCustomerAnalysisDialog.h"
#include "uikit/VnMessageBox.h"
#include "uikit/WgtMiniBlinkPlus.h"

#include <QUrl>

namespace {

using namespace WebPageAddress;

constexpr char kTag[] = "Dud";
// The index of the web page in stackedWidget. showWebPage, openVideoInspection and
// slotDeviceNodeInspcDblClick all switch to it before loading.
constexpr int kWebStackPage = 1;
// The menu index that slotUserManual passes to slotOnSwitchMenu.
constexpr int kUserManualMenu = 5;
// openInspectedCamera loads an inspection page only for this factory type. Any other type, -1
// included, clears the page instead.
constexpr int kSdkCamera = 0;

// The single bridge whose signals are connected below and whose QtBridge_ calls write the scripts
// that the page widget runs.
VnJsBridge& bridge()
{
    return Base::CSingleton<VnJsBridge>::Instance();
}

// Page addresses carry the token and the phone.
std::string forLog(const QString& text)
{
    return LogMask::maskedText(text).toStdString();
}

} // namespace

void VornVmsClient::initWebPageConnect()
{
    connect(ui->m_pSettingWidget, &PagePlaceholder::signalMemberManager, this, &VornVmsClient::onMemberManager);
    // The member button on either placeholder opens the same member page.
    connect(ui->m_pListWidget, &PagePlaceholder::signalMemberManager, this, &VornVmsClient::onMemberManager);
    connect(ui->m_pListWidget, &PagePlaceholder::signalAsistants, this, &VornVmsClient::openShopAssistant);
    connect(ui->m_pListWidget, &PagePlaceholder::signalAnalysis, this, &VornVmsClient::onMemberAnalysis);
    // A page's call arrives inside a task of the web engine, which runs no other
    // task until it returns: the reload, which waits for its page, runs after it.
    connect(&bridge(), &VnJsBridge::signalRefreshToken4Web, this, &VornVmsClient::slotRefreshToken4Web,
        Qt::QueuedConnection);
    connect(&bridge(), &VnJsBridge::signalShowSubscribeInfo, this, &VornVmsClient::onShowSubscribingDialog);
    // A script request of the page widget: run as it is, then handed to the page as a device list.
    WgtMiniBlinkPlus* page = ui->m_pWebPageWidget;
    connect(
        page, &WgtMiniBlinkPlus::signalRunJS, this, [page](const QString& text) { page->runJS(text.toStdString()); });
    connect(page, &WgtMiniBlinkPlus::signalRunJS, this, [page](const QString& text) {
        std::string script;
        bridge().QtBridge_setDeviceList(text.toStdString(), script);
        page->runJS(script);
    });
    // The player runs modally: it must not hold the web engine's task that delivered the call.
    connect(&bridge(), &VnJsBridge::signalEventListPlay, this, &VornVmsClient::slotEventListPlay, Qt::QueuedConnection);
    // Direct: openVideoInspection runs inside the emission of the inspection signal.
    connect(ui->m_pSettingWidget, &PagePlaceholder::signalVideoInspection, this, &VornVmsClient::openVideoInspection,
        Qt::DirectConnection);
    // After the list's own handling of the click.
    connect(ui->m_pInspectionWidget, &PagePlaceholder::signalDeviceNodeInspcDblClick, this,
        &VornVmsClient::slotDeviceNodeInspcDblClick, Qt::QueuedConnection);
    // The alarm query and package ordering pages open through openInspectionListPage, which clears
    // the selected device mark first.
    connect(
        ui->m_pInspectionWidget, &PagePlaceholder::signalAlarmQuery, this,
        [this] { openInspectionListPage(InspectionAlarmPage); }, Qt::DirectConnection);
    connect(
        ui->m_pInspectionWidget, &PagePlaceholder::signalPackageOrdering, this,
        [this] { openInspectionListPage(PackageOrderPage); }, Qt::DirectConnection);
}

void VornVmsClient::showWebPage(int pageId, const QString& url)
{
    // The stack switches before the load, so the web widget is on screen. The widget keeps pageId,
    // and slotRefreshToken4Web reads it back through pageId().
    ui->stackedWidget->setCurrentIndex(kWebStackPage);
    ui->m_pWebPageWidget->loadUrl(url, pageId);
}

void VornVmsClient::slotUserManual()
{
    // The user menu is selected and the menu switched before the manual page loads.
    ui->m_pTitleWidget->selectUserMenu();
    slotOnSwitchMenu(kUserManualMenu);
    showWebPage(ManualPage, build(ManualPage, Values::current()));
}

void VornVmsClient::onMemberManager()
{
    // The session number is taken before the page load. If sessionEndedSince reports that the
    // session changed meanwhile, the member buttons and the list are left as they are.
    const int session = m_sessionNumber;
    ui->m_pHomeMenuWidget->hide();
    showWebPage(MemberPage, build(MemberPage, Values::current()));
    if (sessionEndedSince(session))
        return;
    ui->m_pListWidget->slotMemberButton();
    m_storeMenu->slotMemberButton();
    ui->m_pListWidget->show();
}

void VornVmsClient::onMemberAnalysis()
{
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    // The camera mode is set before the face-detection list signal goes out, so any handler of
    // that signal sees the new mode.
    dataCore.setCamerasMode(1);
    emit dataCore.signalFaceDetectionDevList();
    ui->m_pHomeMenuWidget->show();
    ui->m_pHomeMenuWidget->setTabHeaderVisible(false);
    // The tab header is hidden in two places: the home menu widget and m_homePanel.
    m_homePanel->setTabHeaderVisible(false);
    const QString url = build(AnalysisPage, Values::current());
    VN_LOG_INFO(kTag, "onMemberAnalysis url= {}", forLog(url));
    showWebPage(AnalysisPage, url);
}

void VornVmsClient::handleCustomerAnalysis(const QString& deviceId)
{
    // value_or turns a failed fetch into an empty object, so CustomerAnalysisDevice is then built
    // from the cached camera info alone.
    const QJsonObject fullInfo
        = Base::CSingleton<ZRNetManager>::Instance().fetchDeviceFullInfo(deviceId).value_or(QJsonObject());
    const CameraInfo cached = GetCameraInfo(deviceId);
    // Event recording is told the device before the page is switched to it.
    ZREventName::getInstance().willRecordEventWithDeviceId(deviceId);
    std::string script;
    // The bridge writes into script the call that tells the page about the device; running it on
    // the page widget applies it to the current page.
    bridge().QtBridge_ChangeDevice(CustomerAnalysisDevice(deviceId, fullInfo, cached).toStdString(), script);
    VN_LOG_INFO(kTag, "handleCustomerAnalysis  QtBridge_ChangeDevice={}", script);
    ui->m_pWebPageWidget->runJS(script);
}

void VornVmsClient::openShopAssistant()
{
    ui->m_pHomeMenuWidget->hide();
    showWebPage(AssistantPage, build(AssistantPage, Values::current()));
}

void VornVmsClient::openVideoInspection()
{
    const int session = m_sessionNumber;
    CTitleWidget* title = ui->m_pTitleWidget;
    // The title menu is disabled while the inspection camera is found and loaded, which stops a
    // menu switch in between.
    if (title->isMenuEnabled())
        title->setMenuEnabled(false);
    // The previous camera's inspection page is cleared before the stack shows the web page, so it
    // is never shown while the devices refresh.
    ui->m_pWebPageWidget->clearPage(InspectionPage);
    ui->stackedWidget->setCurrentIndex(kWebStackPage);
    m_services->refreshDevices();
    QString cameraId;
    int factoryType = -1;
    // The inspection camera is read only after refreshDevices, so it comes from the refreshed
    // list.
    std::tie(cameraId, factoryType) = m_services->inspectionCamera();
    if (!sessionEndedSince(session))
        openInspectedCamera(cameraId, factoryType);
    // The session is checked again after the load, so a session that ended during it gets no
    // device mark and no inspection list.
    if (!sessionEndedSince(session)) {
        SetSelectedDeviceMark(cameraId);
        ui->m_pInspectionWidget->show();
    }
    // The menu is enabled again on every path, including a session that ended.
    if (!title->isMenuEnabled())
        title->setMenuEnabled(true);
}

void VornVmsClient::slotDeviceNodeInspcDblClick(QModelIndex aIndex)
{
    ui->stackedWidget->setCurrentIndex(kWebStackPage);
    // itemAt is used only when the index belongs to a ModelInspection. For any other model, or for
    // an item that is not a device, an empty id is passed, which clears the page.
    const InspectionTreeItem* item
        = qobject_cast<const ModelInspection*>(aIndex.model()) ? ModelInspection::itemAt(aIndex) : nullptr;
    if (item && item->info.kind == TreeItemDevice)
        openInspectedCamera(item->info.node.deviceId, item->info.node.factoryType);
    else
        openInspectedCamera(QString(), -1);
}

void VornVmsClient::openInspectedCamera(const QString& cameraId, int factoryType)
{
    // For example, an empty id, or a camera whose factoryType is -1 or 1, leaves a blank
    // inspection page rather than a page with no camera.
    if (cameraId.isEmpty() || factoryType != kSdkCamera) {
        ui->m_pWebPageWidget->clearPage(InspectionPage);
        return;
    }
    // Values::current leaves cameraId empty and factoryType at -1; both are filled in here because
    // the inspection query carries them.
    Values values = Values::current();
    values.cameraId = cameraId;
    values.factoryType = factoryType;
    // This uses loadUrl and not showWebPage: both callers have already switched the stack.
    ui->m_pWebPageWidget->loadUrl(build(InspectionPage, values), InspectionPage);
}

void VornVmsClient::openInspectionListPage(int pageId)
{
    // A list page applies to no single device, so the mark in the device tree is cleared first.
    ClearSelectedDeviceMark();
    showWebPage(pageId, build(pageId, Values::current()));
}

void VornVmsClient::slotRefreshToken4Web(QString reloadUrl)
{
    VN_LOG_INFO(kTag, "slotRefreshToken4Web reloadUrl={}", forLog(reloadUrl));
    // When take() gives false, the request is dropped before any token refresh is made.
    if (!m_pageTokenRefreshes.take()) {
        VN_LOG_WARN(kTag, "slotRefreshToken4Web: the pages asked too often; not answered");
        return;
    }
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    QString message;
    // The refresh is sent with the current token and phone. Any result other than 0 counts as a
    // failure, and the page is not reloaded.
    const int result
        = Base::CSingleton<ZRNetManager>::Instance().refreshUserToken(login.token(), login.phone(), &message);
    if (result != 0) {
        VN_LOG_INFO(kTag, "slotRefreshToken4Web refresh failed: {}", result);
        return;
    }
    // The cloud ends the push stream of the old token: the companion carries on with the new one.
    if (Base::CSingleton<VmsCtrlStatus>::Instance().loggedIn)
        startPushProcess();
    // The page names what to keep of its query; where it goes is the page's own address.
    const int pageId = ui->m_pWebPageWidget->pageId();
    // reload takes only the query from reloadUrl; host and path come from the page id. An empty
    // result means reloadUrl has no "?" or the id is no page.
    const QString url = reload(pageId, reloadUrl, Values::current());
    if (url.isEmpty()) {
        VN_LOG_INFO(kTag, "slotRefreshToken4Web no query to renew, page {} stays", pageId);
        return;
    }
    VN_LOG_INFO(kTag, "urlWithNewToken={}", forLog(url));
    // refreshUrl, not loadUrl: the same page is reloaded under its kept id.
    ui->m_pWebPageWidget->refreshUrl(url, pageId);
}

void VornVmsClient::slotEventListPlay(
    QString startTimeStr, QString endTimeStr, QString strDeviceId, QString strDeviceName, int alarmType)
{
    VN_LOG_INFO(kTag, "slotEventListPlay {} from {} to {}, type {}", strDeviceId, startTimeStr, endTimeStr, alarmType);
    // A page may leave the name out; the camera's own name is known here.
    if (strDeviceName.isEmpty())
        strDeviceName = GetCameraInfo(strDeviceId).name;
    // The player lives on the stack: exec blocks until the user closes it, and the player is
    // destroyed when the slot returns.
    WgtPlayBack player;
    player.setDeviceName(strDeviceName);
    player.setDeviceId(strDeviceId);
    player.setPlayTime(startTimeStr, endTimeStr);
    player.setAlarmType(alarmType);
    player.exec();
}

void VornVmsClient::slotEventListPlayWithoutSpeed(
    QString startTimeStr, QString endTimeStr, QString strDeviceId, QString strDeviceName, int alarmType)
{
    // The player's setters do not depend on one another's order.
    slotEventListPlay(startTimeStr, endTimeStr, strDeviceId, strDeviceName, alarmType);
}

void VornVmsClient::slotShowNoServiceWnd(QString strDeviceName, int alarmType)
{
    VN_LOG_INFO(kTag, "slotShowNoServiceWnd, type {}", alarmType);
    // The device name goes into the translated text through %1.
    CommonUIProxy::showMessageBox(MsgWarning, tr("Tip"),
        tr("\"%1\" has no cloud video service, so its alarm videos cannot be played.").arg(strDeviceName), this, false);
}

void VornVmsClient::onShowSubscribingDialog(QString url)
{
    VN_LOG_INFO(kTag, "onShowSubscribingDialog, url={}", forLog(url));
    // Only an address that IsPlatformPageUrl accepts is loaded in the dialog.
    if (!IsPlatformPageUrl(QUrl(url))) {
        VN_LOG_WARN(kTag, "a subscription page off the platform; refused");
        return;
    }
    // The previous dialog is deleted before a new one opens, so there is never more than one.
    // Deleting a null pointer does nothing, so the first call is fine.
    delete m_pSubscribingDlg.data();
    m_pSubscribingDlg = new SubscribingCustomerAnalysisDialog(this);
    connect(m_pSubscribingDlg, &SubscribingCustomerAnalysisDialog::signalCloseDialog, this,
        &VornVmsClient::onCloseSubscribingDialog);
    m_pSubscribingDlg->loadUrl(url);
    m_pSubscribingDlg->show();
}

void VornVmsClient::onCloseSubscribingDialog()
{
    // A close signal without a dialog changes nothing, and the page is not told to refresh.
    if (!m_pSubscribingDlg)
        return;
    m_pSubscribingDlg->close();
    std::string script;
    // After the dialog closes, the bridge's script has the analysis page refresh itself, for
    // example to show a new subscription.
    bridge().QtBridge_RefreshCustomerAnalysis(script);
    VN_LOG_INFO(kTag, "onCloseSubscribingDialog, jsMethod={}", script);
    ui->m_pWebPageWidget->runJS(script);
}
