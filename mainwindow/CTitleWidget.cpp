/*
 * Runs the title bar: a top menu of five buttons in one button group (ids 0 to 3 for pages, 4 for
 * the user button), plus a highlight picture per page id, the login look, the window buttons and
 * the fire-alarm entry points. A menu click disables the page buttons, and onMenuDeferred handles
 * it 60 ms later. That handler emits the page switch, updates the shared homeMenuId and, through
 * followLivePage, saves or restores the live page's selected window. Returning to the live page
 * starts a device-list refresh on a one-thread pool, guarded by a mutex-protected flag shared with
 * the task. The parent window is watched so the maximise button follows its state.
 */
#include "CTitleWidget.h"

#include "CSelectWidget.h"
#include "ClientServices.h"
#include "ui_CTitleWidget.h"

#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "foundation/ZREventName.h"
#include "notices/CPopMsgTipsDlg.h"
#include "notices/FireAlarmInfos.h"
#include "notices/FireControlWindows.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/logbase/LogBase.h"
#include "provider/push/VnGrpc.h"

#include <QButtonGroup>
#include <QEvent>
#include <QMutex>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>

namespace {

constexpr char kTag[] = "Dud";
// Shown when the title is set to nothing; the translations of "VMS" say the same.
constexpr char kProductName[] = "vornVms";
// Delay between a menu click and its handling; the page buttons stay disabled meanwhile.
constexpr int kMenuDelayMs = 60;
// Group id of the user button. It has no highlight and asks for the settings panel instead of
// switching to a page.
constexpr int kUserButton = 4;
constexpr int kLivePage = 0;
// Offset of a highlight from its button's top-left corner.
const QPoint kHighlightOffset(-6, 10);
// Offset from the user button's bottom-left corner at which the settings panel is requested.
const QPoint kSettingsOffset(-51, 5);

const char* const kTitleStyle = R"(
QWidget#CTitleWidget { background: transparent; }
QWidget#m_pTitleWidget, QWidget#m_pToolBar { background: #FFFFFF; }
QWidget#wgt_Icon { border-image: url(:/Oravin/Assets/Image/logo/ico_logo.png); }
QFrame#line { border: none; background-color: #8e8e8e; }
QLabel#lab_Icon { border-image: url(:/Oravin/Assets/Image/logo/logo.png); }
QLabel#lab_Title {
    font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 16px; font-weight: 500;
    color: rgb(38,165,255);
}
CTiltlePushButton#m_pBtnMonitor, CTiltlePushButton#m_pBtnPlayback,
CTiltlePushButton#m_pBtnOfflineAlarm, CTiltlePushButton#m_pBtnSetting {
    border: none; background-color: transparent; color: rgba(170,175,178,255);
    font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-weight: bold; font-size: 10px;
    padding-top: 24px; background-position: top center; background-repeat: no-repeat;
}
CTiltlePushButton#m_pBtnMonitor { background-image: url(:/Title/Assets/Image/Title/icon_spjk_nor.png); }
CTiltlePushButton#m_pBtnPlayback { background-image: url(:/Title/Assets/Image/Title/icon_sblx_nor.png); }
CTiltlePushButton#m_pBtnOfflineAlarm { background-image: url(:/Title/Assets/Image/Title/icon_alarm.png); }
CTiltlePushButton#m_pBtnSetting { background-image: url(:/Title/Assets/Image/Title/icon_more.png); }
CTiltlePushButton#m_pBtn_Set {
    border: none; background-color: transparent; background-position: top; background-repeat: no-repeat;
    background-image: url(:/Title/Assets/Image/Title/icon_sz_nor.png);
}
CTiltlePushButton#m_pBtn_Set:hover { background-image: url(:/Title/Assets/Image/Title/icon_sz.png); }
QPushButton#pBtn_LogOut { border-image: url(:/Title/Assets/Image/Title/icon_dc.png); }
QPushButton#pBtn_LogOut:hover { border-radius: 3px; background-color: rgba(60,130,255,50); }
QPushButton#pBtn_LogOut:pressed { border-radius: 3px; background-color: rgba(60,130,255,200); }
QFrame#wgt_Line { border: none; background-color: #878889; }
QPushButton#pBtn_Login {
    font-family: "Microsoft YaHei", "Noto Sans CJK SC"; border: none; color: rgb(61,62,64);
    font-size: 12px; text-align: left;
}
QPushButton#pBtn_Login:hover { color: rgb(230,230,230); }
QPushButton#pBtn_Login:pressed { color: rgb(255,255,255); }
QLabel#lab_Account {
    font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 12px; color: rgb(61,62,64);
}
QPushButton#lab_Avatar { border-image: url(:/Title/Assets/Image/Title/icon_face.png); }
QPushButton#pBtn_Min { border-image: url(:/Title/Assets/Image/Title/icon_zxh.png); }
QPushButton#pBtn_Close { border-image: url(:/Title/Assets/Image/Title/icon_gb.png); }
QPushButton#pBtn_Min:hover, QPushButton#pBtn_Min:pressed,
QPushButton#pBtn_Close:hover, QPushButton#pBtn_Close:pressed {
    border-radius: 8px; background-color: rgba(60,130,255,50);
    border: 1px solid rgba(230,230,230,50);
}
)";

// The maximise button's own sheet: set again after its "status" changes, so the rule follows.
const char* const kMaxButtonStyle = R"(
QPushButton#pBtn_Max[status="normal"], QPushButton#pBtn_Max[status="max"] {
    border-image: url(:/Title/Assets/Image/Title/icon_qp.png); border-style: solid;
}
QPushButton#pBtn_Max:hover, QPushButton#pBtn_Max:pressed {
    border-radius: 8px; background-color: rgba(60,130,255,50);
    border: 1px solid rgba(230,230,230,50);
}
)";

struct MenuEntry {
    int id;
    const char* picture;
    const char* text;
};

// One highlight per page. The ids match the group ids given in initUi, and kUserButton has no
// entry, so m_highlights.value(4) is null.
const MenuEntry kMenu[] = {
    { 0, ":/Title/Assets/Image/Title/selected_spjk.png", "实时直播" },
    { 1, ":/Title/Assets/Image/Title/selected_sblx.png", "查看回放" },
    { 2, ":/Title/Assets/Image/Title/title_alarm_selected.png", "告警消息" },
    { 3, ":/Title/Assets/Image/Title/selected_more.png", "更多应用" },
};

// Shortcuts to the process-wide singletons used below.
CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

VnDataCore& dataCore()
{
    return Base::CSingleton<VnDataCore>::Instance();
}

VmsCtrlStatus& status()
{
    return Base::CSingleton<VmsCtrlStatus>::Instance();
}

} // namespace

// Shared with the refresh task, which may outlive a click's handler.
struct CTitleWidget::RefreshState {
    // Called on the GUI thread before a refresh and from the pool task after it, so both sides
    // take the mutex.
    void set(bool flag)
    {
        VN_LOG_INFO(kTag, "#setRefreshDevicesListFlag#isGettingDevices{}", flag);
        QMutexLocker lock(&mutex);
        gettingDevices = flag;
    }
    bool get() const
    {
        QMutexLocker lock(&mutex);
        return gettingDevices;
    }

    mutable QMutex mutex;
    bool gettingDevices = false;
};

CTitleWidget::CTitleWidget(QWidget* parent)
    : CBaseTitle(parent)
    , ui(std::make_unique<Ui::CTitleWidget>())
    , m_services(ClientServices::current())
    , m_refresh(std::make_shared<RefreshState>())
    , m_fireControl(std::make_unique<FireControlWindows>(parent))
    , m_taskPool(std::make_unique<QThreadPool>())
{
    // With a single worker, refresh tasks never overlap and run in the order they were started.
    m_taskPool->setMaxThreadCount(1);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    ui->setupUi(this);
    setStyleSheet(QString::fromLatin1(kTitleStyle));
    // initUi must run before initConnect, which connects the button group that initUi creates.
    initUi();
    initConnect();
    updateMenuSelection();
}

CTitleWidget::~CTitleWidget() = default;

void CTitleWidget::initUi()
{
    for (const MenuEntry& entry : kMenu) {
        // Highlights are children of the title bar rather than of the buttons, so slotMove places
        // them in the title bar's coordinates.
        auto* highlight
            = new CSelectWidget(this, QString::fromLatin1(entry.picture), QString::fromUtf8(entry.text), entry.id);
        m_highlights.insert(entry.id, highlight);
    }

    ui->pBtn_Max->setProperty("status", QStringLiteral("normal"));
    ui->pBtn_Max->setStyleSheet(QString::fromLatin1(kMaxButtonStyle));

    m_menuGroup = new QButtonGroup(this);
    // The list order gives the group ids: monitor 0, playback 1, offline alarm 2, more 3, user 4,
    // matching kMenu and kUserButton. Each button also carries its id for its hover and move
    // signals.
    const QList<CTiltlePushButton*> buttons { ui->m_pBtnMonitor, ui->m_pBtnPlayback, ui->m_pBtnOfflineAlarm,
        ui->m_pBtnSetting, ui->m_pBtn_Set };
    for (int id = 0; id < buttons.size(); ++id) {
        m_menuGroup->addButton(buttons[id], id);
        buttons[id]->setIndex(id);
        connect(buttons[id], &CTiltlePushButton::signalHovered, this, &CTitleWidget::slotHovered);
        connect(buttons[id], &CTiltlePushButton::signalMove, this, &CTitleWidget::slotMove);
    }

    setLoggedOutLook();
    for (CSelectWidget* highlight : qAsConst(m_highlights))
        highlight->hide();

    // If no button is checked yet, checkedId is -1, which has no highlight, so none shows.
    status().homeMenuId = kLivePage;
    updateMenuSelection();
    recordUsageOf(kLivePage);
}

void CTitleWidget::initConnect()
{
    connect(&hub(), &CSignalCtrlMsg::signalSwitchHomeMenu, this, &CTitleWidget::SetCurSelectIndex);
    connect(ui->pBtn_Login, &QPushButton::clicked, this, &CTitleWidget::signalShowLogin);
    connect(m_menuGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
        &CTitleWidget::slotOnMenuClicked);
    connect(ui->pBtn_Max, &QPushButton::clicked, this, &CTitleWidget::OnMax);
    connect(ui->pBtn_Min, &QPushButton::clicked, this, [this] {
        if (QWidget* window = parentWidget())
            window->showMinimized();
    });
    connect(&Base::CSingleton<VnJsBridge>::Instance(), &VnJsBridge::signalPlayVideoFormMap, this,
        &CTitleWidget::playFromMap);
    // One fire-alarm toast for the whole process, shown over every window; it
    // opens the dialog of the newest title bar (there is one in the client).
    static CPopMsgTipsDlg* alarmToast = nullptr;
    // The toast is created, and connected to device alarms, only once; later title bars reuse it.
    if (!alarmToast) {
        alarmToast = new CPopMsgTipsDlg();
        connect(&Base::CSingleton<VnGrpc>::Instance(), &VnGrpc::signal_DeviceAlarm, alarmToast,
            &CPopMsgTipsDlg::slotSetAlarmInfos);
    }
    alarmToast->setMainWindow(parentWidget());
    // Receivers from earlier title bars are dropped first, so an expand opens only this title
    // bar's dialog.
    disconnect(alarmToast, &CPopMsgTipsDlg::signalExpand, nullptr, nullptr);
    connect(alarmToast, &CPopMsgTipsDlg::signalExpand, this, &CTitleWidget::OnShowFireControlWgt);
    connect(&hub(), &CSignalCtrlMsg::signal_showYanganWgt, this, &CTitleWidget::showDetectorAlarm);
    // Watching the parent lets eventFilter catch window state changes made without the maximise
    // button.
    if (QWidget* window = parentWidget())
        window->installEventFilter(this);
    initSessionConnect();
}

void CTitleWidget::updateMenuSelection()
{
    // Shows only the checked page's highlight. While the user button is checked it leaves the
    // highlights as they are, so selectUserMenu hides them itself.
    const int checked = m_menuGroup->checkedId();
    if (checked == kUserButton)
        return;
    for (CSelectWidget* highlight : qAsConst(m_highlights))
        highlight->hide();
    if (CSelectWidget* highlight = m_highlights.value(checked))
        highlight->show();
}

void CTitleWidget::slotHovered(int id, bool hovered)
{
    QAbstractButton* button = m_menuGroup->button(id);
    const int checked = m_menuGroup->checkedId();
    // Example: with page 1 checked, entering button 2 shows highlight 2 and hides 0 and 3, and
    // leaving it hides 2. Highlight 1 is never touched here. Hovering the user button hides every
    // unchecked highlight, since it has none of its own.
    if (!button || checked == kUserButton)
        return;
    for (auto it = m_highlights.cbegin(); it != m_highlights.cend(); ++it) {
        if (it.key() == checked)
            continue;
        it.value()->setVisible(it.key() == id && hovered && button->isVisible());
    }
}

void CTitleWidget::slotMove(int id)
{
    // Ids without a highlight, such as the user button, are ignored.
    CSelectWidget* highlight = m_highlights.value(id);
    QAbstractButton* button = m_menuGroup->button(id);
    if (!highlight || !button)
        return;
    // The tool bar's coordinates taken as the title bar's: the picture reaches above the button.
    highlight->move(button->mapToParent(button->rect().topLeft()) + kHighlightOffset);
}

void CTitleWidget::slotOnMenuClicked()
{
    // The page buttons are disabled at once, so no second click lands before the deferred handler
    // re-enables them. That handler reads the checked id only when it runs.
    setMenuEnabled(false);
    QTimer::singleShot(kMenuDelayMs, this, &CTitleWidget::onMenuDeferred);
}

void CTitleWidget::onMenuDeferred()
{
    const int id = m_menuGroup->checkedId();
    if (id == kUserButton) {
        const QRect button = ui->m_pBtn_Set->rect();
        emit signalShowSettingWgt(
            ui->m_pBtn_Set->mapToGlobal(QPoint(button.left(), button.bottom()) + kSettingsOffset));
    } else {
        // Ids 0 to 2 set the data core's camera mode to 0; page 3 leaves it as it is.
        if (id >= 0 && id <= 2)
            dataCore().setCamerasMode(0);
        // The previous page is captured before homeMenuId changes, because followLivePage compares
        // it with the new one.
        const int from = status().homeMenuId;
        emit signalSwitchHomeMenu(id);
        status().homeMenuId = id;
        followLivePage(from);
        if (id != kLivePage) {
            emit hub().signalVideoInfoChange();
            emit hub().signalChangeSplitScreenVideoSound(true);
        } else if (isGettingDevices()) {
            VN_LOG_INFO(kTag, "It  is Getting Devices");
        } else {
            setRefreshDevicesListFlag(true);
            emit hub().signalVideoInfoChange();
            startDeviceListRefresh();
        }
    }
    // These also run for the user button, so its menu index and usage are recorded like a page's.
    dataCore().setCurrentMenuIndex(id);
    setMenuEnabled(true);
    recordUsageOf(id);
}

void CTitleWidget::startDeviceListRefresh()
{
    // The models belong to the GUI thread: the pool only rebuilds the cache and
    // announces it; the data core appends the lists on its own thread.
    std::shared_ptr<ClientServices> services = m_services;
    // The task holds its own references to the services and the flag, so both stay alive for its
    // whole run. It clears the flag only after the lists have been announced.
    std::shared_ptr<RefreshState> state = m_refresh;
    m_taskPool->start([services, state] {
        services->fetchDeviceLists();
        emit dataCore().signalAppendDevLists();
        state->set(false);
    });
}

void CTitleWidget::recordUsageOf(int id)
{
    const ZREventName& names = ZREventName::getInstance();
    // Page 2, and ids with no case such as -1, record nothing.
    switch (id) {
    case 0:
        m_services->recordUsage(names.pcpersonal_live);
        break;
    case 1:
        m_services->recordUsage(names.pcpersonal_replay);
        break;
    case 3:
        m_services->recordUsage(names.pcpersonal_app);
        break;
    case kUserButton:
        m_services->recordUsage(names.pcpersonal_setting);
        break;
    default:
        break;
    }
}

void CTitleWidget::setRefreshDevicesListFlag(bool flag)
{
    m_refresh->set(flag);
}

bool CTitleWidget::isGettingDevices() const
{
    return m_refresh->get();
}

void CTitleWidget::SetCurSelectIndex(int id)
{
    // An id with no button is ignored. Checking a button from code does not emit the group's
    // buttonClicked, so this path skips the deferred handler: no device refresh, no camera-mode
    // change and no usage record.
    QAbstractButton* button = m_menuGroup->button(id);
    if (!button)
        return;
    const int from = status().homeMenuId;
    button->setChecked(true);
    emit signalSwitchHomeMenu(id);
    // The page and the status must agree, or later double-clicks act on the wrong page.
    status().homeMenuId = id;
    followLivePage(from);
}

// Leaving the live page keeps its framed cell. Every way back frames that cell
// again and gives the grid its sound back, so that the bar names and acts on
// the live camera there, not on one another page played.
void CTitleWidget::followLivePage(int from)
{
    // Only crossings of the live page act. Leaving it saves the selected window and entering it
    // restores that window; moves between other pages, or from live to live, do nothing.
    const int to = status().homeMenuId;
    if (from == kLivePage && to != kLivePage) {
        m_savedWindow = m_services->selectedWindow();
    } else if (from != kLivePage && to == kLivePage) {
        m_services->setSelectedWindow(m_savedWindow);
        emit hub().signalVideoInfoChange();
        emit hub().signalChangeSplitScreenVideoSound(false);
    }
}

void CTitleWidget::switchToLivePage()
{
    SetCurSelectIndex(kLivePage);
}

void CTitleWidget::selectUserMenu()
{
    // Highlights are hidden first because updateMenuSelection returns early for the user button.
    // Unlike a click, this path starts no refresh and records no usage.
    for (CSelectWidget* highlight : qAsConst(m_highlights))
        highlight->hide();
    ui->m_pBtn_Set->setChecked(true);
    updateMenuSelection();
    const int from = status().homeMenuId;
    emit signalSwitchHomeMenu(kUserButton);
    status().homeMenuId = kUserButton;
    followLivePage(from);
    emit hub().signalVideoInfoChange();
}

void CTitleWidget::setMenuEnabled(bool enabled)
{
    // The user button is not in this list and stays enabled. Only buttons whose state differs are
    // touched.
    for (QAbstractButton* button :
        { ui->m_pBtnMonitor, ui->m_pBtnOfflineAlarm, ui->m_pBtnPlayback, ui->m_pBtnSetting }) {
        if (button->isEnabled() != enabled)
            button->setEnabled(enabled);
    }
    m_menuEnabled = enabled;
}

void CTitleWidget::playFromMap(const QString& deviceId)
{
    // The only handler of a map play: one start of the device.
    switchToLivePage();
    // The page is switched first, so the selected window of the live page is already restored when
    // the device is attached.
    m_services->attachDevice(deviceId, -1);
}

void CTitleWidget::showDetectorAlarm(const QString& deviceId, const QString& deviceName)
{
    // The page is switched only when needed, so an alarm arriving on the live page keeps that
    // page's state. The device is attached to the fire-alarm data before the dialog opens.
    if (m_menuGroup->checkedId() != kLivePage)
        switchToLivePage();
    Base::CSingleton<FireAlarmInfos>::Instance().attachmentDevice(deviceId, deviceName);
    OnShowFireControlWgt();
}

void CTitleWidget::slotUploadFile()
{
}

void CTitleWidget::OnShowFireControlWgt()
{
    m_fireControl->showDialog();
}

void CTitleWidget::setLoggedInLook(const QString& account)
{
    ui->pBtn_Login->hide();
    ui->pBtn_LogOut->show();
    ui->wgt_Line->show();
    ui->lab_Account->setText(account);
    ui->lab_Account->show();
}

void CTitleWidget::setLoggedOutLook()
{
    ui->pBtn_Login->show();
    ui->pBtn_LogOut->hide();
    ui->wgt_Line->hide();
    ui->lab_Account->hide();
}

void CTitleWidget::OnMax()
{
    QWidget* window = parentWidget();
    // Without a parent window nothing happens.
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
    syncMaxButton();
}

bool CTitleWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The window may change its state by itself, as when it is shown maximised.
    if (watched == parentWidget() && event->type() == QEvent::WindowStateChange)
        syncMaxButton();
    return CBaseTitle::eventFilter(watched, event);
}

void CTitleWidget::syncMaxButton()
{
    // Without a parent the button shows the normal state. The tooltip names what a click would do,
    // so a maximised window shows Restore.
    const bool maximized = parentWidget() && parentWidget()->isMaximized();
    ui->pBtn_Max->setProperty("status", maximized ? QStringLiteral("max") : QStringLiteral("normal"));
    ui->pBtn_Max->setToolTip(maximized ? tr("Restore") : tr("Maximize"));
    ui->pBtn_Max->setStyleSheet(QString::fromLatin1(kMaxButtonStyle));
}

void CTitleWidget::OnSetTitleText(QString strText)
{
    ui->lab_Title->setText(strText.isEmpty() ? QString::fromLatin1(kProductName) : strText);
}
