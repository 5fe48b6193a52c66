/*
 * Builds and runs the device settings window. The constructor builds the form, then ties the close
 * button, the tab row, the manager's device-deleted and passenger-flow result signals, the pages'
 * close requests and the application's log-out signal to this window. setDeviceIds fills the basic
 * page first and only when that succeeds gives the ids to the manager and to the detect and
 * passenger-flow pages; resetAndShow then shows the window on the basic tab. Every way out ends in
 * CloseSetting, which hides the window, drops the shade and empties the manager's ids.
 */
#include "WgtSettingsMain.h"

#include "MgrPcSetting.h"
#include "WgtButtonSwitch.h"
#include "devicesettings/pages/WgtBaseSettingNew.h"
#include "devicesettings/pages/WgtDetectInfo.h"
#include "devicesettings/pages/WgtPassengerFlowSetting.h"
#include "devicesettings/pages/WgtSensitivitySetting.h"
#include "devicesettings/pages/WgtStorageSetting.h"

#include "foundation/CSignalCtrlMsg.h"
#include "provider/logbase/LogBase.h"
#include "uikit/CommonUIProxy.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr char kTag[] = "VnPcSettings";

// The modal frame renames its content, so the window goes by its class.
const char* const kStyle = R"(
WgtSettingsMain, QWidget#wgtButtonSwitch, QWidget#m_pWgtMain, QStackedWidget#stgWgt_Main,
QFrame#fm_Title, QWidget#wgt_BaseSetting { background: rgb(255,255,255); }
QFrame#fm_Title { border-top-left-radius: 4px; border-top-right-radius: 4px; }
QWidget#m_pWgtMain { border-bottom-left-radius: 4px; border-bottom-right-radius: 4px; }
QScrollArea#scrollArea { border: none; }
QLabel#lab_Title { font: 600 17px "Microsoft YaHei", "Noto Sans CJK SC"; color: #36414c; padding: 0px; }
QPushButton#pBtn_Close { border-image: url(:/Oravin/Assets/Image/ico_close.png); }
QPushButton#pBtn_Close:hover { border-image: url(:/Oravin/Assets/Image/ico_close_hover.png); }
)";

// Shorthand for the manager singleton used by the connections and the id hand-offs below.
MgrPcSetting& manager()
{
    return Base::CSingleton<MgrPcSetting>::Instance();
}

} // namespace

WgtSettingsMain::WgtSettingsMain(QWidget* parent)
    : QWidget(parent)
{
    // Frameless, so the drop shadow set below draws the window's edge.
    setWindowFlags(Qt::FramelessWindowHint);
    buildForm();

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 100));
    shadow->setBlurRadius(9);
    setGraphicsEffect(shadow);

    // buildForm left the stack on the passenger-flow page; these two lines put both the tab row
    // and the stack on the basic one.
    m_tabs->checkFirstButton();
    m_pages->setCurrentIndex(BasicPage);

    // The close button is found by the object name buildForm gives it; renaming it in only one
    // place leaves this connection without a sender.
    connect(findChild<QPushButton*>(QStringLiteral("pBtn_Close")), &QPushButton::clicked, this,
        &WgtSettingsMain::CloseSetting);
    connect(m_tabs, &WgtButtonSwitch::signalSwitchButton, this, &WgtSettingsMain::slotSwitchButton);
    // The manager's signals may come from its own thread; the default connection type then runs
    // these slots on this window's GUI thread.
    connect(&manager(), &MgrPcSetting::signalDeviceDelete, this, &WgtSettingsMain::slotDeviceDelete);
    connect(&manager(), &MgrPcSetting::signalPassengerFlowSettingResult, this,
        &WgtSettingsMain::slotPassengerFlowSettingResult);
    connect(m_basicPage, &WgtBaseSettingNew::signalCloseSetting, this, &WgtSettingsMain::CloseSetting);
    connect(m_passengerFlowPage, &WgtPassengerFlowSetting::signalCloseSetting, this, &WgtSettingsMain::CloseSetting);
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalLogout, this,
        &WgtSettingsMain::slotLogout);
}

void WgtSettingsMain::buildForm()
{
    setObjectName(QStringLiteral("WgtSettingsMain"));
    setWindowTitle(QStringLiteral("WgtSettingsMain"));
    // Its full size where the main window has room; smaller down to what its
    // content needs, so it fits over the main window from that one's minimum size up.
    setMaximumSize(912, 678);
    // Starts at the full 912 by 678.
    resize(maximumSize());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* window = new QVBoxLayout(this);
    window->setObjectName(QStringLiteral("verticalLayout_2"));
    window->setSpacing(0);
    window->setContentsMargins(30, 20, 30, 50);

    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("fm_Title"));
    title->setFixedHeight(48);
    title->setFrameShape(QFrame::StyledPanel);
    title->setFrameShadow(QFrame::Raised);
    auto* titleGrid = new QGridLayout(title);
    titleGrid->setObjectName(QStringLiteral("gridLayout_3"));
    titleGrid->setSpacing(0);
    titleGrid->setContentsMargins(13, 0, 12, 5);
    auto* titleColumn = new QVBoxLayout;
    // The expanding spacer above the label pushes the title text to the bottom of its column.
    titleColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* titleText = new QLabel(tr("Settings"), title);
    titleText->setObjectName(QStringLiteral("lab_Title"));
    titleColumn->addWidget(titleText);
    titleGrid->addLayout(titleColumn, 0, 0);
    titleGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("pBtn_Close"));
    close->setFixedSize(26, 26);
    close->setCursor(Qt::PointingHandCursor);
    titleGrid->addWidget(close, 0, 2);
    window->addWidget(title);

    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("m_pWgtMain"));
    main->setMinimumHeight(50);
    main->setAttribute(Qt::WA_StyledBackground);
    auto* mainGrid = new QGridLayout(main);
    mainGrid->setObjectName(QStringLiteral("gridLayout"));
    mainGrid->setSpacing(0);
    mainGrid->setContentsMargins(20, 5, 20, 5);
    m_tabs = new WgtButtonSwitch(main);
    m_tabs->setObjectName(QStringLiteral("wgtButtonSwitch"));
    mainGrid->addWidget(m_tabs, 0, 0);
    m_pages = new QStackedWidget(main);
    m_pages->setObjectName(QStringLiteral("stgWgt_Main"));
    mainGrid->addWidget(m_pages, 1, 0);
    window->addWidget(main);

    // The basic page sits in a scroll area that scrolls only vertically; widgetResizable lets the
    // page follow the area's size, and 810 by 530 is just its first geometry.
    auto* scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    m_basicPage = new WgtBaseSettingNew(scroll);
    m_basicPage->setObjectName(QStringLiteral("wgt_BaseSetting"));
    m_basicPage->setGeometry(0, 0, 810, 530);
    scroll->setWidget(m_basicPage);
    // The order of addWidget fixes the stack indices: scroll area 0, detect 1, sensitivity 2,
    // storage 3, passenger flow 4, which must stay equal to the Page enum.
    m_pages->addWidget(scroll);
    m_detectPage = new WgtDetectInfo(m_pages);
    m_detectPage->setObjectName(QStringLiteral("wgtDetectInfo"));
    m_pages->addWidget(m_detectPage);
    auto* sensitivity = new WgtSensitivitySetting(m_pages);
    sensitivity->setObjectName(QStringLiteral("wgt_SensitivitySetting"));
    m_pages->addWidget(sensitivity);
    auto* storage = new WgtStorageSetting(m_pages);
    storage->setObjectName(QStringLiteral("wgt_StorageSetting"));
    m_pages->addWidget(storage);
    m_passengerFlowPage = new WgtPassengerFlowSetting(m_pages);
    m_passengerFlowPage->setObjectName(QStringLiteral("wgt_PassengerFlowSetting"));
    m_pages->addWidget(m_passengerFlowPage);
    m_pages->setCurrentIndex(PassengerFlowPage);
}

// Layouts that honour the hint give the window its full size.
QSize WgtSettingsMain::sizeHint() const
{
    return maximumSize();
}

// The OSD tab, id 1, has no page, so every tab after it sits one above its page: the sensitivity
// tab, id 3, selects page 2, and id 1 or an unknown id gives -1.
int WgtSettingsMain::pageForTab(int tabId)
{
    switch (tabId) {
    case WgtButtonSwitch::BasicTab:
        return BasicPage;
    case WgtButtonSwitch::DetectTab:
        return DetectPage;
    case WgtButtonSwitch::SensitivityTab:
        return SensitivityPage;
    case WgtButtonSwitch::StorageTab:
        return StoragePage;
    case WgtButtonSwitch::PassengerFlowTab:
        return PassengerFlowPage;
    default: // the OSD tab has no page
        return -1;
    }
}

void WgtSettingsMain::setMainWindow(QWidget* mainWindow)
{
    m_basicPage->setMainWindow(mainWindow);
}

// The fill can wait; a log-out during the wait already ran slotLogout and its CloseSetting, which
// is why that case returns here without closing again. The manager receives the ids only after
// both checks pass, so an open that fails leaves its ids empty.
bool WgtSettingsMain::setDeviceIds(
    const std::string& deviceId, const std::string& channelNo, const std::string& deviceToken)
{
    m_deviceId = deviceId;
    m_deviceToken = deviceToken;
    // A log-out during the fill raises m_logouts, so a changed count below means one came.
    const quint64 logoutsBefore = m_logouts;
    if (!m_basicPage->slotGetCameraDetail(deviceId, deviceToken)) {
        VN_LOG_INFO(kTag, "the user left while the settings filled; not shown");
        CloseSetting();
        return false;
    }
    if (m_logouts != logoutsBefore) {
        VN_LOG_INFO(kTag, "logged out while the settings filled; not shown");
        return false;
    }
    manager().setDeviceIds(deviceId, channelNo, deviceToken);
    // The pages draw over this device's picture, never over the one before.
    m_detectPage->setDeviceInfo(deviceId, channelNo);
    m_passengerFlowPage->setDeviceId(QString::fromStdString(deviceId));
    return true;
}

// All tabs are hidden first and only the basic one is shown again at the end, so the window opens
// with the basic tab alone, checked, and its page reset and current.
void WgtSettingsMain::resetAndShow()
{
    m_tabs->setButtonVisible(false, -1);
    setVisible(true);
    m_basicPage->reset();
    m_pages->setCurrentIndex(BasicPage);
    m_tabs->checkFirstButton();
    m_tabs->setButtonVisible(true, WgtButtonSwitch::BasicTab);
}

void WgtSettingsMain::slotSwitchButton(int aButtonId)
{
    // A tab without a page, such as the OSD tab, keeps the current page.
    const int page = pageForTab(aButtonId);
    if (page >= 0)
        m_pages->setCurrentIndex(page);
    // The detect page refreshes each time its tab is clicked, also when it is already showing.
    if (page == DetectPage)
        m_detectPage->refresh();
}

// May run more than once, from a page, the close button, a log-out or a deletion; each run emits
// both signals again and sets the manager's ids to empty strings.
void WgtSettingsMain::CloseSetting()
{
    emit signalClose();
    hide();
    emit signalShowShade(false);
    manager().setDeviceIds(std::string(), std::string(), std::string());
    VN_LOG_DEBUG(kTag, "###$$$WgtSettingsMain::CloseSetting");
}

void WgtSettingsMain::slotLogout()
{
    // The count rises before the close, so a setDeviceIds still waiting in its fill sees it.
    ++m_logouts;
    // The frame goes too: a veil left over a logged-out client would block it.
    CloseSetting();
}

void WgtSettingsMain::slotDeviceDelete()
{
    // Ignored unless the hosting parent exists and is visible, so a deletion while the settings
    // are closed shows no message.
    if (!parentWidget() || !parentWidget()->isVisible())
        return;
    CommonUIProxy::showMessageBox(1, tr("Warn"),
        tr("The device was deleted successfully and the configuration page is about to close!"), this, true);
    CloseSetting();
}

void WgtSettingsMain::slotPassengerFlowSettingResult(VnStatus aStatus)
{
    // Only status 0 counts as success; any other, kNotCarriedOut among them, shows the failure
    // tip.
    if (aStatus == 0)
        CommonUIProxy::showSuccessTip(tr("Update setting succeed!"), this);
    else
        CommonUIProxy::showFailTip(tr("Update settings failed!"), this);
}
