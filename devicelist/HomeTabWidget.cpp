/*
 * Builds the device panel in code: a header row of checkable tab buttons separated by expanding
 * spacers, above a stack of three pages. A button group maps the devices and history buttons to
 * stack indices 0 and 2. Tab clicks switch the page and push usage records through VnDataCore. A
 * history visit is timed with m_clock from entering the history tab until the next click on
 * another tab. Menu switches show or hide the header and ask the data core to append device lists.
 */
#include "HomeTabWidget.h"

#include "WgtFollow.h"
#include "WgtHistory.h"
#include "WgtSelectOrganization.h"
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "foundation/ZREventName.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Ids that switchMenu receives; its range check uses the first and the last.
enum Menu { LiveMenu = 0, PlaybackMenu = 1, AlarmMenu = 2, MoreAppsMenu = 3 };

// An expanding gap placed between and around the tab buttons so they spread evenly across the
// header.
QSpacerItem* tabGap()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Wraps a page's content in a margin-free grid so it fills its stack page; reparenting makes the
// page the content's owner.
QWidget* stackPage(const char* objectName, const char* layoutName, QWidget* content)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QGridLayout(page);
    layout->setObjectName(QString::fromLatin1(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content, 0, 0);
    return page;
}

// Emits the data core's request to append device lists; switchMenu and OnShowHistory rely on it.
void appendDevLists()
{
    emit Base::CSingleton<VnDataCore>::Instance().signalAppendDevLists();
}

} // namespace

// The clock defaults to the system time in milliseconds; setClock can replace it.
HomeTabWidget::HomeTabWidget(QWidget* parent)
    : QWidget(parent)
    , m_titleWidget(new QWidget(this))
    , m_stack(new QStackedWidget(this))
    , m_tabs(nullptr)
    , m_organization(new WgtSelectOrganization)
    , m_follow(new WgtFollow)
    , m_history(new WgtHistory)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setObjectName(QStringLiteral("HomeTabWidget"));
    setWindowTitle(QStringLiteral("HomeTabWidget"));
    resize(298, 870);
    setAttribute(Qt::WA_StyledBackground);
    // The selectors match object names set below, so renaming an object drops its style.
    setStyleSheet(QStringLiteral(
        "QWidget#m_pHomeTabWidget,QWidget#HomeTabWidget,QWidget#m_pTitleWidget,QStackedWidget#stackedWidget,"
        "QWidget#page,QWidget#page_2,QWidget#page_3,QWidget#page_4{background-color:rgb(255,255,255);border:none;"
        "border-top-left-radius:10px;border-bottom-left-radius:10px;}"
        "QPushButton#m_pBtnOriganization,QPushButton#m_pBtnFollow,QPushButton#m_pBtnHistory{border:none;"
        "color:rgb(61,82,102);font-size:14px;font-family:Microsoft YaHei;text-align:center;}"
        "QPushButton#m_pBtnOriganization:hover,QPushButton#m_pBtnFollow:hover,QPushButton#m_pBtnHistory:hover{"
        "color:rgb(40,177,255);}"
        "QPushButton#m_pBtnOriganization:checked,QPushButton#m_pBtnFollow:checked,QPushButton#m_pBtnHistory:checked{"
        "color:rgb(40,177,255);border-bottom:2px solid rgb(40,177,255);border-radius:1px;}"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("m_pHomeTabWidget"));
    outer->addWidget(body);
    auto* bodyGrid = new QGridLayout(body);
    bodyGrid->setObjectName(QStringLiteral("gridLayout_6"));
    bodyGrid->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    // Keeps the layout's default side margins and zeroes only the top and bottom.
    column->setContentsMargins(column->contentsMargins().left(), 0, column->contentsMargins().right(), 0);
    bodyGrid->addLayout(column, 0, 0);

    m_titleWidget->setObjectName(QStringLiteral("m_pTitleWidget"));
    auto* titleGrid = new QGridLayout(m_titleWidget);
    titleGrid->setObjectName(QStringLiteral("gridLayout_4"));
    titleGrid->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    header->setSpacing(0);
    header->setContentsMargins(
        header->contentsMargins().left(), 0, header->contentsMargins().right(), header->contentsMargins().bottom());
    titleGrid->addLayout(header, 0, 0);
    header->addItem(tabGap());
    // Devices starts checked so the button group has a checked id from the start.
    m_btnDevices = addTab("m_pBtnOriganization", tr("我的设备"));
    m_btnDevices->setChecked(true);
    header->addWidget(m_btnDevices);
    // Kept as a member so OnHideHistory and OnShowHistory can collapse and restore the gap next to
    // the history tab.
    m_spacerAfterDevices = tabGap();
    header->addItem(m_spacerAfterDevices);
    m_btnFollow = addTab("m_pBtnFollow", tr("我的分组"));
    m_btnFollow->setToolTip(tr("我的关注"));
    header->addWidget(m_btnFollow);
    QSpacerItem* spacerAfterFollow = tabGap();
    header->addItem(spacerAfterFollow);
    m_btnHistory = addTab("m_pBtnHistory", tr("浏览记录"));
    m_btnHistory->setToolTip(tr("浏览记录"));
    header->addWidget(m_btnHistory);
    header->addItem(tabGap());
    column->addWidget(m_titleWidget);

    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    // Stack indices follow the add order (0 organisation, 1 follow, 2 history), matching
    // DevicesTab and HistoryTab.
    m_stack->addWidget(stackPage("page", "gridLayout_5", m_organization));
    m_stack->addWidget(stackPage("page_2", "gridLayout_3", m_follow));
    m_stack->addWidget(stackPage("page_3", "gridLayout_2", m_history));
    column->addWidget(m_stack);
    m_organization->setObjectName(QStringLiteral("m_pOriganizationWidget"));
    m_follow->setObjectName(QStringLiteral("m_pFollowWidget"));
    m_history->setObjectName(QStringLiteral("m_pHistoryWidget"));

    m_tabs = new QButtonGroup(this);
    // Follow is not in the group, so no tab click can reach page 1 through OnSwitchTabWidget.
    m_tabs->addButton(m_btnDevices, DevicesTab);
    m_tabs->addButton(m_btnHistory, HistoryTab);
    connect(
        m_tabs, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this, &HomeTabWidget::OnSwitchTabWidget);
    selectTab(DevicesTab);
    // The follow page has no tab; its gap goes with it so the two tabs stay evenly spaced.
    m_btnFollow->hide();
    spacerAfterFollow->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    connect(m_organization, &WgtSelectOrganization::signalDeviceNodeDoubleCllick, this,
        &HomeTabWidget::signalDeviceNodeDoubleCllicks);
    connect(m_follow, &WgtFollow::signalShowAddGroup, this, &HomeTabWidget::signalShowAddGroup);
}

QPushButton* HomeTabWidget::addTab(const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, m_titleWidget);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumSize(70, 50);
    button->setMaximumSize(QWIDGETSIZE_MAX, 50);
    button->setCheckable(true);
    return button;
}

void HomeTabWidget::OnSwitchTabWidget(QAbstractButton* button)
{
    if (!button)
        return;
    // The button's group id is used directly as the stack index.
    const int id = m_tabs->id(button);
    m_stack->setCurrentIndex(id);
    const ZREventName& events = ZREventName::getInstance();
    // Entering history pushes a visit record and starts the timer; a nonzero start marks a visit
    // in progress.
    if (id == HistoryTab) {
        pushUsage(events.pcpersonal_record_visit);
        m_historyVisitStart = m_clock();
        m_historyVisitEnd = 0;
        return;
    }
    // Without a timed visit there is no duration to tell.
    if (m_historyVisitStart == 0)
        return;
    // Leaving for another tab closes the visit. For example, a start of 1000 and a clock of 4500
    // push a duration of 3500 ms, then both marks reset.
    m_historyVisitEnd = m_clock();
    pushUsage(events.pcpersonal_record_visit_duration, qint64(m_historyVisitEnd - m_historyVisitStart));
    m_historyVisitStart = 0;
    m_historyVisitEnd = 0;
}

void HomeTabWidget::pushUsage(const QString& eventId, const QVariant& duration)
{
    // Every record carries the type, the event id and the user's phone from ZRHttpData.
    UsageRecord record { { QStringLiteral("type"), QStringLiteral("recordEvent") },
        { QStringLiteral("eventId"), eventId },
        { QStringLiteral("userId"), Base::CSingleton<ZRHttpData>::Instance().phone() } };
    // The default QVariant is invalid, so a plain visit record has no duration or deviceId keys.
    if (duration.isValid()) {
        record.insert(QStringLiteral("eventDuration"), duration);
        record.insert(QStringLiteral("deviceId"), QString());
    }
    Base::CSingleton<VnDataCore>::Instance().PushContext(record);
}

void HomeTabWidget::OnHideHistory()
{
    // setChecked does not emit buttonClicked, so the stack page is left as it is; only the check
    // state moves to devices.
    m_spacerAfterDevices->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_btnHistory->hide();
    m_btnDevices->setChecked(true);
}

void HomeTabWidget::OnShowHistory()
{
    // Restores the same size and policy that tabGap gives.
    m_spacerAfterDevices->changeSize(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_btnHistory->show();
    m_btnDevices->setChecked(true);
    appendDevLists();
}

void HomeTabWidget::switchMenu(int menuId)
{
    // Ids outside 0 to 3 are ignored entirely.
    if (menuId > MoreAppsMenu || menuId < LiveMenu)
        return;
    // The alarm menu (2) leaves the header's visibility as it was.
    if (menuId == LiveMenu || menuId == PlaybackMenu)
        m_titleWidget->show();
    else if (menuId == MoreAppsMenu)
        m_titleWidget->hide();
    // -1 means no button is checked; otherwise the checked tab's page is shown again.
    if (m_tabs->checkedId() != -1)
        m_stack->setCurrentIndex(m_tabs->checkedId());
    // Live, playback and alarms each ask for device lists; more apps does not.
    if (menuId != MoreAppsMenu)
        appendDevLists();
}

void HomeTabWidget::setTabHeaderVisible(bool visible)
{
    m_titleWidget->setVisible(visible);
    // Hidden, or with nothing checked, it falls back to the devices page; the check state is not
    // touched.
    selectTab(visible && m_tabs->checkedId() != -1 ? m_tabs->checkedId() : int(DevicesTab));
}

void HomeTabWidget::selectTab(int id)
{
    // Ids without a button in the group, such as 1, are ignored.
    if (m_tabs->button(id))
        m_stack->setCurrentIndex(id);
}

void HomeTabWidget::backToDevices()
{
    m_btnDevices->setChecked(true);
    selectTab(DevicesTab);
    // Clearing the marks means the next switch away from history pushes no duration.
    m_historyVisitStart = 0;
    m_historyVisitEnd = 0;
}
