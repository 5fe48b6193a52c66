/*
 * The main window. It builds the form, puts real widgets in place of the placeholder side panels,
 * and routes signals from the title bar, the web-page bridge, the data core and the shared signal
 * hub to page switches, device attachment through the client services, modal frames and notices.
 * Menu switches go through slotOnSwitchMenu, which stops talk or playback as the new page needs. A
 * double click on a device is routed by the page in front. An ended session resets the per-session
 * state. The notices, and a device-list failure kept while the window was hidden, are shown on the
 * window's next Show event. Page downloads are accepted only from platform addresses and run one
 * at a time.
 */
#include "VornVmsClient.h"

#include "CTitleWidget.h"
#include "ClientServices.h"
#include "DatabaseNotice.h"
#include "MendedRecordingsNotice.h"
#include "NetworkTip.h"
#include "PageDownloadDialog.h"
#include "PageDownloadTarget.h"
#include "PlatformUrl.h"
#include "WebPageAddress.h"
#include "ui_VornVmsClient.h"

#include "cloud/ZRHttpData.h"
#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "devicelist/ExtraListWiget.h"
#include "devicelist/HomeTabWidget.h"
#include "devicelist/InspectionListWidget.h"
#include "devicelist/SettingWidget.h"
#include "devicelist/WgtAddGroup.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/WgtSettingsMain.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTools.h"
#include "liveview/WgtVideoArea.h"
#include "liveview/WgtVideoControl.h"
#include "liveview/WgtVideoMain.h"
#include "media/VnCore.h"
#include "media/VnPlaybackVideoMgr.h"
#include "playback/WgtPlaybackControl.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/ipc/IpcLibrary.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/logbase/LogBase.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/LinkOpener.h"
#include "uikit/SubscribingCustomerAnalysisDialog.h"
#include "uikit/WgtMiniBlinkPlus.h"
#include "uikit/WgtModalBase.h"
#include "uikit/WkeApiTable.h"
#include "videocell/WgtVideoItem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>

namespace {

constexpr char kTag[] = "Dud";
constexpr int kSmokeDetector = 4;

// Indices into the stacked widget's pages; index 3 has no name in this file.
enum Page { VideoPage = 0, WebPage = 1, AppsPage = 2, AlarmPage = 4 };

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// The menu recorded as selected in the shared status; slotOnSwitchMenu ignores a switch to this
// menu.
int homeMenuId()
{
    return Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId;
}

// The device of a row of the device panel's store tree; false for any other index.
bool readStoreDevice(const QModelIndex& index, QString* deviceId, QString* deviceName)
{
    // The model's type is checked before the item is read, so an index from any other model gives
    // false instead of being misread.
    if (!qobject_cast<const ModelStore*>(index.model()))
        return false;
    const StoreTreeItem* item = ModelStore::itemAt(index);
    if (!item || item->info.kind != TreeItemDevice)
        return false;
    *deviceId = item->info.node.deviceId;
    *deviceName = item->info.node.name;
    return true;
}

QString askSavePath(const QString& proposedPath)
{
    // An empty result means the user cancelled the dialog.
    return QFileDialog::getSaveFileName(nullptr, VornVmsClient::tr("Select Path"), proposedPath);
}

} // namespace

VornVmsClient::VornVmsClient(QWidget* parent)
    : CBaseWindow(parent)
    , ui(std::make_unique<Ui::OravinClass>())
    , m_services(ClientServices::current())
    , m_networkTip(std::make_unique<NetworkTip>(this))
    , m_chooseSavePath(askSavePath)
{
    initWebEngine();
    initPushLink();
    m_databaseNotice = new DatabaseNotice(this, Base::CSingleton<VnDataBase>::Instance());
    m_mendedNotice = new MendedRecordingsNotice(
        this, [] { return Base::CSingleton<VnCore>::Instance().takeMendedRecordings(); });
    // initUi and initConnect both need the form built by setupUi. initConnect also uses
    // m_homePanel, which installSidePanels creates inside initUi, so their order matters.
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    initUi();
    initConnect();
    // The window filters its own events and the stacked widget's; eventFilter handles paint, move,
    // show and resize.
    installEventFilter(this);
    ui->stackedWidget->installEventFilter(this);
    ui->m_pMainWidget->setShowExitTip(false);
    // Shrinks the window to the primary screen when the form is larger.
    fitToDesktop();
}

VornVmsClient::~VornVmsClient()
{
    // Once these return, no callback can reach this window any more.
    IPC::IPC_SetMsgCallback(nullptr, nullptr);
    IPC::IPC_SetTimeoutCallback(nullptr, nullptr);
}

CTitleWidget* VornVmsClient::titleWidget() const
{
    return ui->m_pTitleWidget;
}

void VornVmsClient::initUi()
{
    ui->stackedWidget->setCurrentIndex(VideoPage);
    // Hover on the splitter handle lets a style sheet react to the pointer.
    ui->splitter->handle(1)->setAttribute(Qt::WA_Hover);
    // As the width changes, the left list and the right pane share it in a ratio of about 2 to 8.
    ui->splitter->setStretchFactor(0, 2);
    ui->splitter->setStretchFactor(1, 8);
    hideSideLists();
    installSidePanels();
    // The cells' moves and resizes re-place the saved-file toasts through this window's filter.
    WgtVideoArea* area = ui->m_pVideoMainWidget->videoArea();
    area->setCellEventFilter(this);
    area->setTimelineStrip(new WgtPlaybackControl(area->playbackCell()));

    auto& bridge = Base::CSingleton<VnJsBridge>::Instance();
    connect(&bridge, &VnJsBridge::signalFocusMainWnd, this, [this] { raise(); });
    connect(&bridge, &VnJsBridge::signalDownLoadFile, this, &VornVmsClient::slotDownLoadFile);
}

void VornVmsClient::initConnect()
{
    auto& bridge = Base::CSingleton<VnJsBridge>::Instance();
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    CTitleWidget* title = ui->m_pTitleWidget;

    connect(&bridge, &VnJsBridge::signalCloseWidget, this, [this](void*) {
        // Brings this window back in front once a page closes its widget.
        waitProcessingEvents(100, 1);
        show();
        raise();
    });
    connect(&bridge, &VnJsBridge::signalOpenURL, this, [this](const QString& text) {
        const QUrl url(text, QUrl::TolerantMode);
        // The address comes from page script, so it is checked before anything is opened; any
        // other address is logged and dropped.
        if (!IsPlatformPageUrl(url)) {
            VN_LOG_WARN(kTag, "a page asked to open an address off the platform; refused");
            return;
        }
        LinkOpener::open(url, this);
    });
    // Direct connections run the slot inside the emitter's call, so the menu switch and the login
    // state are applied before the title widget continues.
    connect(title, &CTitleWidget::signalSwitchHomeMenu, this, &VornVmsClient::slotOnSwitchMenu, Qt::DirectConnection);
    connect(this, &VornVmsClient::signalLoginSucc, title, &CTitleWidget::slotLoginSucc, Qt::DirectConnection);
    connect(&bridge, &VnJsBridge::signalReLogin, title, &CTitleWidget::OnLoginOff);
    // A log-out that leaves this window up ends at "please log in", which must lead somewhere.
    connect(title, &CTitleWidget::signalShowLogin, &hub(), &CSignalCtrlMsg::signalShowLoginWiget);
    // Direct, so the session is reset before the title widget goes on with its own handling.
    connect(title, &CTitleWidget::signalSessionEnded, this, &VornVmsClient::resetSession, Qt::DirectConnection);
    connect(m_homePanel, &HomeTabWidget::signalDeviceNodeDoubleCllicks, this, &VornVmsClient::slotDeviceDoubleClick);
    connect(m_homePanel, &HomeTabWidget::signalShowAddGroup, this, &VornVmsClient::slotShowAddGroup);
    connect(this, &VornVmsClient::signalHideHomeHistory, m_homePanel, &HomeTabWidget::OnHideHistory);
    connect(this, &VornVmsClient::signalShowHomeHistory, m_homePanel, &HomeTabWidget::OnShowHistory);
    connect(&bridge, &VnJsBridge::signalShowNetworkNotConnectTip, this, &VornVmsClient::slotShowNetworkNotConnectTip);
    connect(&bridge, &VnJsBridge::signalShowFullScreen, this, [this] { ui->m_pMainWidget->switchFullScreen(); });
    connect(&hub(), &CSignalCtrlMsg::signalShowNetworkNotConnect, this, &VornVmsClient::slotShowNetworkNotConnectTip);
    connect(&dataCore, &VnDataCore::signalShowNetworkNotConnect, this, &VornVmsClient::slotShowNetworkNotConnectTip);
    connect(&dataCore, &VnDataCore::signalLoginFinish, this, &VornVmsClient::slotLoginFinish);
    connect(&dataCore, &VnDataCore::signalDeviceListFailed, this, &VornVmsClient::showDeviceListFailure);
    // Registers the type so the shared pointer can travel through a queued connection.
    qRegisterMetaType<std::shared_ptr<StruAlarmMsgInfo>>("std::shared_ptr<StruAlarmMsgInfo>");
    connect(&dataCore, &VnDataCore::signalAlarmMessage, this, &VornVmsClient::slotShowAlarmMsgTip);
    connect(ui->m_pVideoMainWidget->videoControl(), &WgtVideoControl::signalShowDownloadVideo, this,
        &VornVmsClient::slotShowDownloadVideo);
    connect(&hub(), &CSignalCtrlMsg::signal_changeAppName, title, &CTitleWidget::OnSetTitleText);
    connect(&hub(), &CSignalCtrlMsg::signalShowSettings, this, &VornVmsClient::slotShowSettings);
    // Its sender may be on any thread; the waiting dialog is made on this one.
    connect(&hub(), &CSignalCtrlMsg::signalShowDlgWaiting, this,
        [this](int timeoutMs) { CommonUIProxy::showWaiting(tr("Getting setting info"), timeoutMs, this); });
    initWebPageConnect();
    initSettingConnect();
    initStoreConnect();
}

void VornVmsClient::installSidePanels()
{
    // The placeholders keep their places and names in the form and pass the
    // real widgets' requests on under their own signals.
    m_homePanel = new HomeTabWidget(ui->m_pHomeMenuWidget);
    ui->m_pHomeMenuWidget->setContent(m_homePanel);

    PagePlaceholder* appsSlot = ui->m_pSettingWidget;
    auto* apps = new SettingWidget(appsSlot);
    appsSlot->setContent(apps);
    connect(apps, &SettingWidget::signalMemberManager, appsSlot, &PagePlaceholder::signalMemberManager);
    connect(apps, &SettingWidget::signalVideoInspection, appsSlot, &PagePlaceholder::signalVideoInspection,
        Qt::DirectConnection);

    PagePlaceholder* storeSlot = ui->m_pListWidget;
    m_storeMenu = new ExtraListWiget(storeSlot);
    storeSlot->setContent(m_storeMenu);
    connect(m_storeMenu, &ExtraListWiget::signalMemberManager, storeSlot, &PagePlaceholder::signalMemberManager);
    connect(m_storeMenu, &ExtraListWiget::signalAnalysis, storeSlot, &PagePlaceholder::signalAnalysis);
    connect(m_storeMenu, &ExtraListWiget::signalAsistants, storeSlot, &PagePlaceholder::signalAsistants);
    // Leaving the store list returns to the apps page.
    connect(m_storeMenu, &ExtraListWiget::signalBackStore, this, &VornVmsClient::showAppsPage);
    connect(m_storeMenu, &ExtraListWiget::signalDigitalStoreSettings, storeSlot,
        &PagePlaceholder::signalDigitalStoreSettings);

    PagePlaceholder* inspectionSlot = ui->m_pInspectionWidget;
    auto* inspection = new InspectionListWidget(inspectionSlot);
    // The list scrolls: it need not hold the window taller than the screen.
    inspection->setMinimumHeight(0);
    inspectionSlot->setContent(inspection);
    connect(inspection, &InspectionListWidget::signalBackInspection, this, &VornVmsClient::showAppsPage);
    connect(inspection, &InspectionListWidget::signalAlarmQuery, inspectionSlot, &PagePlaceholder::signalAlarmQuery,
        Qt::DirectConnection);
    connect(inspection, &InspectionListWidget::signalPackageOrdering, inspectionSlot,
        &PagePlaceholder::signalPackageOrdering, Qt::DirectConnection);
    connect(inspection, &InspectionListWidget::signalDeviceNodeInspcDblClick, inspectionSlot,
        &PagePlaceholder::signalDeviceNodeInspcDblClick, Qt::DirectConnection);
}

void VornVmsClient::showAppsPage()
{
    hideSideLists();
    ui->m_pHomeMenuWidget->hide();
    ui->stackedWidget->setCurrentIndex(AppsPage);
}

void VornVmsClient::slotShowAddGroup()
{
    // The add-group frame is made once and kept; each request refills the camera list before the
    // frame is shown.
    WgtModalBase<WgtAddGroup>& frame = m_spAddGroup.get(this);
    frame.content()->fillCameraList();
    showCentered(&frame);
}

void VornVmsClient::hideSideLists()
{
    ui->m_pListWidget->hide();
    ui->m_pInspectionWidget->hide();
}

void VornVmsClient::resetSession()
{
    ++m_sessionNumber;
    // A failure kept for the next show belonged to the ended session.
    m_deviceListFailed = false;
    Base::CSingleton<VnDataCore>::Instance().clearSessionDevices();
    hideSideLists();
    // The pages carry the ended session's token.
    ui->m_pWebPageWidget->closePage();
    delete m_pSubscribingDlg.data();
    // Returns to the video page and the device tree, the state a fresh login starts from.
    ui->stackedWidget->setCurrentIndex(VideoPage);
    m_homePanel->backToDevices();
    showHomePanel();
}

void VornVmsClient::fitToDesktop()
{
    const QRect screen = QApplication::primaryScreen()->geometry();
    // For example, a 1920x1080 form on a 1366x768 screen becomes 1366x768; a form smaller than the
    // screen keeps its size.
    resize(qMin(width(), screen.width()), qMin(height(), screen.height()));
}

void VornVmsClient::showCentered(QWidget* frame)
{
    if (!frame)
        return;
    // The frame lies exactly over the window: same global top-left corner and same size.
    frame->move(mapToGlobal(rect().topLeft()));
    frame->resize(size());
    frame->show();
}

void VornVmsClient::slotShowSettings(std::string aDeviceId, std::string aChannelNo, std::string aDeviceToken)
{
    WgtModalBase<WgtSettingsMain>& frame
        = m_settings.get(this, [this](WgtSettingsMain& settings) { settings.setMainWindow(this); });
    WgtSettingsMain* settings = frame.content();
    // When the ids are refused, the frame stays as it was and nothing is shown.
    if (!settings->setDeviceIds(aDeviceId, aChannelNo, aDeviceToken))
        return;
    settings->resetAndShow();
    showCentered(&frame);
}

void VornVmsClient::slotOnSwitchMenu(int index)
{
    // Choosing the menu that is already selected does nothing, so the page keeps its state.
    if (index == homeMenuId())
        return;
    ui->m_pTitleWidget->updateMenuSelection();
    // Each case stops what the new page cannot keep. Live (0) stops playback. Playback (1) stops
    // talk. Alarms (2) stop talk here and playback inside showAlarmPage. Apps (3) and menu 5 stop
    // both. Menu 6 shows the web page without stopping either.
    switch (index) {
    case 0:
        ui->stackedWidget->setCurrentIndex(VideoPage);
        hideSideLists();
        showHomePanel();
        ui->m_pVideoMainWidget->setVideoMode(0);
        m_services->stopPlayback();
        emit signalShowHomeHistory();
        break;
    case 1:
        m_services->stopTalk();
        ui->stackedWidget->setCurrentIndex(VideoPage);
        hideSideLists();
        showHomePanel();
        ui->m_pVideoMainWidget->setVideoMode(1);
        emit signalHideHomeHistory();
        break;
    case 2:
        m_services->stopTalk();
        showAlarmPage();
        break;
    case 3:
        m_services->stopTalk();
        m_services->stopPlayback();
        hideSideLists();
        ui->m_pHomeMenuWidget->hide();
        ui->stackedWidget->setCurrentIndex(AppsPage);
        break;
    case 5:
        m_services->stopTalk();
        m_services->stopPlayback();
        Q_FALLTHROUGH();
    case 6:
        hideSideLists();
        ui->m_pHomeMenuWidget->hide();
        ui->stackedWidget->setCurrentIndex(WebPage);
        break;
    default: // 4, the user button, has no page
        break;
    }
    // Leaving for any page other than alarms closes the alarm page's playback.
    if (index != 2)
        ui->page_4->closePlayback();
    // Both the placeholder, which records the call, and the real home panel receive the switch.
    ui->m_pHomeMenuWidget->switchMenu(index);
    m_homePanel->switchMenu(index);
}

void VornVmsClient::showHomePanel()
{
    // The customer-analysis page hides the panel's header; every other page has it.
    ui->m_pHomeMenuWidget->setTabHeaderVisible(true);
    m_homePanel->setTabHeaderVisible(true);
    ui->m_pHomeMenuWidget->show();
}

void VornVmsClient::showAlarmPage()
{
    hideSideLists();
    showHomePanel();
    // The alarm page is reset each time it is shown.
    ui->page_4->resetPage();
    ui->stackedWidget->setCurrentIndex(AlarmPage);
    m_services->stopPlayback();
    emit signalHideHomeHistory();
}

void VornVmsClient::setAlarmPageDevice(const QString& deviceId)
{
    ui->page_4->setDeviceId(deviceId);
}

void VornVmsClient::slotDeviceDoubleClick(QModelIndex aIndex)
{
    QString deviceId;
    QString deviceName;
    if (!readStoreDevice(aIndex, &deviceId, &deviceName)) {
        VN_LOG_WARN(kTag, "a double click on no device row");
        return;
    }
    // A double click acts on the page in front. On the video page it attaches the device for live
    // view or playback. On the analysis web page it opens customer analysis. On the alarm page it
    // sets the device there.
    switch (ui->stackedWidget->currentIndex()) {
    case VideoPage:
        ZRTools::logAppCurrentTime(QStringLiteral("DoubleClickDevice"));
        // homeMenuId 0 is live view and 1 is playback, the same values slotOnSwitchMenu handles.
        if (homeMenuId() == 0) {
            attachLiveDevice(deviceId, deviceName);
        } else if (homeMenuId() == 1) {
            attachPlaybackDevice(deviceId, deviceName);
            // The calendar moves to today's date as the device's clock reckons it.
            emit hub().signalResetCalenderDate(
                VnPlaybackVideoMgr::deviceTime(QDateTime::currentMSecsSinceEpoch()).date());
        }
        break;
    case WebPage:
        if (ui->m_pWebPageWidget->pageId() == WebPageAddress::AnalysisPage)
            handleCustomerAnalysis(deviceId);
        break;
    case AlarmPage:
        setAlarmPageDevice(deviceId);
        // Picking a different device closes the running alarm playback. The first pick, or the
        // same device again, leaves it running.
        if (!m_strLastDeviceId.isEmpty() && m_strLastDeviceId != deviceId)
            ui->page_4->closePlayback();
        break;
    default:
        break;
    }
    // Recorded after every double click on a device row, on any page, so the alarm page compares
    // against the last device picked anywhere.
    m_strLastDeviceId = deviceId;
}

void VornVmsClient::attachLiveDevice(const QString& deviceId, const QString& deviceName)
{
    // A device the cache does not know is taken for a camera.
    if (GetCameraFactoryType(deviceId) == kSmokeDetector) {
        emit hub().signal_showYanganWgt(deviceId, deviceName);
        return;
    }
    ZREventName::getInstance().setEventStartTime(deviceId, QDateTime::currentMSecsSinceEpoch());
    // The device goes into the window cell that is currently selected.
    m_services->attachDevice(deviceId, m_services->selectedWindow());
}

void VornVmsClient::attachPlaybackDevice(const QString& deviceId, const QString& deviceName)
{
    m_services->startPlayback(deviceId, deviceName);
}

void VornVmsClient::showDeviceListFailure()
{
    // While the window is hidden, the failure is kept and shown from the next Show event. When the
    // window is visible, the failure is shown at once and the flag stays cleared.
    m_deviceListFailed = !isVisible();
    if (!m_deviceListFailed)
        CommonUIProxy::showFailTip(tr("Failed to get the device list. Please check the network and refresh."), this);
}

void VornVmsClient::slotShowNetworkNotConnectTip()
{
    // A hidden window gets no tip, and nothing is kept for later.
    if (isVisible())
        m_networkTip->show();
}

void VornVmsClient::slotDownLoadFile(QString strPath, QString strFileName)
{
    // The address comes from page script, so a download from any other host is refused before any
    // dialog opens.
    if (!IsPlatformPageUrl(QUrl(strPath, QUrl::TolerantMode))) {
        VN_LOG_WARN(kTag, "a page offered a download off the platform; refused");
        CommonUIProxy::showFailTip(tr("Download fail!"), this);
        return;
    }
    // Computed before the busy check, so the busy message can name the file.
    const QString proposed = PageDownloadTarget::proposedPath(strPath, strFileName);
    // Only a page's script can ask while the progress dialog holds the window.
    if (m_pageDownload) {
        VN_LOG_WARN(kTag, "a page offered a download while one runs; the user is told");
        CommonUIProxy::showFailTip(
            tr("A file is downloading. Download %1 once it has finished.").arg(QFileInfo(proposed).fileName()), this);
        return;
    }
    // An empty path means the user cancelled the save dialog.
    const QString path = m_chooseSavePath(proposed);
    if (path.isEmpty())
        return;
    // The title uses the name the user chose, which may differ from the proposed one.
    m_pageDownload = new PageDownloadDialog(QFileInfo(path).fileName(), this);
    connect(m_pageDownload, &PageDownloadDialog::ended, this, [this, path](FileDownload::Outcome outcome) {
        // The cause is read while the dialog still exists. The pointer is then cleared so the next
        // request can start a download, and deleteLater lets the dialog finish the emit that
        // called this lambda.
        const QString cause = m_pageDownload->failureCause(path);
        m_pageDownload->deleteLater();
        m_pageDownload = nullptr;
        // The file is replaced only by a complete download; a failure leaves what was there.
        if (outcome == FileDownload::Outcome::Done)
            CommonUIProxy::showSuccessTip(tr("Download success!"), this);
        else if (outcome == FileDownload::Outcome::Failed)
            CommonUIProxy::showFailTip(tr("Download fail: %1").arg(cause), this);
    });
    // Started only after ended is connected, so no outcome can be missed.
    m_pageDownload->start(strPath, path);
}

void VornVmsClient::slotOpenExVideo()
{
    std::vector<StruPlayDeviceInfo> rows;
    // Restores the cameras saved for the logged-in phone number into their saved cells.
    if (!Base::CSingleton<VnDataBase>::Instance().QueryAllPlayDeviceInfos(
            Base::CSingleton<ZRHttpData>::Instance().phone(), rows)) {
        VN_LOG_WARN(kTag, "the cameras of the last session could not be read; none is restarted");
        return;
    }
    for (const StruPlayDeviceInfo& row : rows) {
        // The fixed-size id field is read as text; rows whose id comes out empty are skipped.
        const QString deviceId = vn::ReadFixedText(row.deviceId);
        if (!deviceId.isEmpty())
            m_services->attachDevice(deviceId, row.cell);
    }
}

void VornVmsClient::slotShowAlarmMsgTip(std::shared_ptr<StruAlarmMsgInfo>, bool)
{
}

void VornVmsClient::slotShowSuspectPlayback(QString, qlonglong)
{
}

void VornVmsClient::slotLoginFinish()
{
    auto& status = Base::CSingleton<VmsCtrlStatus>::Instance();
    status.loggedIn = true;
    std::vector<StruPlayDeviceInfo> rows;
    Base::CSingleton<VnDataBase>::Instance().QueryAllPlayDeviceInfos(
        Base::CSingleton<ZRHttpData>::Instance().phone(), rows);
    // The split mode comes from the first saved row; when there are no rows, the current mode
    // stays.
    if (!rows.empty())
        m_services->setSplitScreenMode(rows.front().restoreSplitMode);
    // After login everything playing stops and live view (menu 0) becomes the current menu.
    m_services->stopAll();
    status.homeMenuId = 0;
}

bool VornVmsClient::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Only the window's own paint event is drawn here; the stacked widget's paint passes
        // through untouched.
        if (watched == this) {
            // A plain widget paints no style-sheet background of its own.
            QStyleOption option;
            option.initFrom(this);
            QPainter painter(this);
            style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        }
        break;
    case QEvent::Move:
        // A move of either watched widget hides the offline tip, which was centred on the old
        // position.
        m_networkTip->hide();
        emit hub().signal_move_event();
        break;
    case QEvent::Show:
        if (watched == this && m_deviceListFailed)
            QTimer::singleShot(0, this, &VornVmsClient::showDeviceListFailure);
        if (watched == this) {
            // Each Show of the window checks both notices again; each notice decides for itself
            // whether anything is left to tell.
            QTimer::singleShot(0, m_databaseNotice, &DatabaseNotice::check);
            QTimer::singleShot(0, m_mendedNotice, &MendedRecordingsNotice::check);
        }
        emit hub().signal_move_event();
        break;
    case QEvent::Resize:
        emit hub().signal_move_event();
        break;
    default:
        break;
    }
    return CBaseWindow::eventFilter(watched, event);
}

void VornVmsClient::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The close is accepted, and closing the main window ends the process through the services.
    m_services->endProcess(0);
}
