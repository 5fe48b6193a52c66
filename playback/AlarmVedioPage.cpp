/*
 * Builds the alarm-video page, keeps the chosen time span and event type, and routes each search
 * by the device's factory type. For SDK devices the request runs on a one-thread pool, and the
 * library's list arrives through the signal hub into onFinishedAlarmVideoEvents. That list is held
 * until the request's result code comes back queued through signalShowLoadMore, which then either
 * shows the list or restores the paging saved by keepSdkPaging. SDK paging goes down by ending the
 * next span at the oldest shown event, and up by popping mPageRanges. Second-platform devices go
 * to the presenter, which answers through showZrAlarmVideos or showZrAlarmFailure.
 */
#include "AlarmVedioPage.h"

#include "AlarmVediosSubPage.h"
#include "ZRAlarmVedioPresenter.h"
#include "devicerecords/AlarmEventModel.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/PlaybackVedioSDKManager.h"
#include "media/VnPlaybackVideoMgr.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/Language.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/NoAlarmVideoSubPage.h"
#include "uikit/NoDevicesSubPage.h"
#include "uikit/QCalendarDateTimeWidget.h"
#include "uikit/ZRToastDlg.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

constexpr auto kTag = "Dud";
// The factory types, from GetCameraFactoryType, that this page can query; any other type sends no
// request at all.
constexpr int kSdk = 0;
constexpr int kSecondPlatform = 3;
const QString kEditFormat = QStringLiteral("yyyy.MM.dd hh:mm:ss");
// A time edit's width beside its text: the clock icon with its gaps, the frame and the cursor.
constexpr int kClockRoom = 44;

const char* const kStyle = R"(
AlarmVedioPage, QWidget#m_AlarmVedioPage { background-color: rgb(255, 255, 255); border-radius: 6px; }
QPushButton#btnSearch { background-color: rgb(23, 174, 255); color: white; border-radius: 2px; }
QPushButton#btnSearch:disabled { background-color: rgb(160, 215, 245); }
)";

} // namespace

AlarmVedioPage::AlarmVedioPage(QWidget* parent, WgtPlayBack* player)
    : QWidget(parent)
{
    buildForm(player);
    // The stack must exist before a sub-page is chosen, and initControls must run before
    // initConnections, which connects to the actions and popup made there.
    setCurrentSubPage(NoDevicePage);
    initControls();
    initConnections();
    // With a single thread, SDK requests run one after another in the order they were started.
    mpThreadPool = new QThreadPool(this);
    mpThreadPool->setMaxThreadCount(1);
    mpSDKManager = new PlaybackVedioSDKManager(this);
    mpPresenter = new ZRAlarmVedioPresenter(this);
    // Only the manager pointer is captured. Each pool task copies the function, so setSdkRequest
    // changes only requests started afterwards.
    m_sdkRequest = [manager = mpSDKManager](const QString& id, const QDateTime& start, const QDateTime& end, int type) {
        return manager->getAlarmVedioEventList2(id, start, end, type);
    };
}

// The pool's task may still run: wait for it before the manager it calls goes.
AlarmVedioPage::~AlarmVedioPage()
{
    // Dropping the tasks that have not started means only the one already running is waited for.
    mpThreadPool->clear();
    mpThreadPool->waitForDone();
}

void AlarmVedioPage::buildForm(WgtPlayBack* player)
{
    setObjectName(QStringLiteral("AlarmVedioPage"));
    resize(1185, 691);
    setStyleSheet(QLatin1String(kStyle));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_AlarmVedioPage = new QWidget(this);
    m_AlarmVedioPage->setObjectName(QStringLiteral("m_AlarmVedioPage"));
    m_AlarmVedioPage->setAttribute(Qt::WA_StyledBackground);
    verticalLayout->addWidget(m_AlarmVedioPage);
    auto* gridLayout = new QGridLayout(m_AlarmVedioPage);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    // Stretch factors share the row's spare width: 50 of the 87 parts go to the empty lead, which
    // pushes the controls to the right.
    auto* title = new QHBoxLayout();
    title->setSpacing(6);
    cbEvents = new QComboBox(m_AlarmVedioPage);
    cbEvents->setObjectName(QStringLiteral("cbEvents"));
    cbEvents->setMinimumSize(172, 32);
    leStartTime = new QLineEdit(m_AlarmVedioPage);
    leStartTime->setObjectName(QStringLiteral("leStartTime"));
    leStartTime->setReadOnly(true);
    leStartTime->setMinimumSize(180, 32);
    auto* label = new QLabel(QStringLiteral("-"), m_AlarmVedioPage);
    label->setObjectName(QStringLiteral("label"));
    leEndTime = new QLineEdit(m_AlarmVedioPage);
    leEndTime->setObjectName(QStringLiteral("leEndTime"));
    leEndTime->setReadOnly(true);
    leEndTime->setMinimumSize(180, 32);
    btnSearch = new QPushButton(tr("Search"), m_AlarmVedioPage);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setMinimumSize(56, 32);
    btnSearch->setCursor(Qt::PointingHandCursor);
    title->addStretch(50);
    title->addWidget(cbEvents, 8);
    title->addStretch(4);
    title->addWidget(leStartTime, 10);
    title->addWidget(label, 1);
    title->addWidget(leEndTime, 10);
    title->addWidget(btnSearch, 4);
    gridLayout->addLayout(title, 0, 0);

    Pages = new QStackedWidget(m_AlarmVedioPage);
    Pages->setObjectName(QStringLiteral("Pages"));
    page_0 = new NoDevicesSubPage(Pages);
    page_0->setObjectName(QStringLiteral("page_0"));
    m_list = new AlarmVediosSubPage(Pages, player);
    m_list->setObjectName(QStringLiteral("page_1"));
    page_2 = new NoAlarmVideoSubPage(Pages);
    page_2->setObjectName(QStringLiteral("page_2"));
    // The order of insertion makes the stack indices match SubPage: 0 is no device, 1 is the list,
    // 2 is no alarm.
    Pages->addWidget(page_0);
    Pages->addWidget(m_list);
    Pages->addWidget(page_2);
    gridLayout->addWidget(Pages, 1, 0);
}

void AlarmVedioPage::initControls()
{
    mpEventListWidget = new QListWidget(this);
    cbEvents->setEditable(false);
    // The combo shares the list widget's model, so its current index is the list row that
    // selectedTypeCode reads.
    cbEvents->setModel(mpEventListWidget->model());
    cbEvents->setView(mpEventListWidget);
    // A lone ALL entry with code 0 stays until setDeviceId or setEventTypes refills the list.
    addEventType(tr("ALL"), 0);
    const QIcon clock(QStringLiteral(":/AlarmVideo/Assets/Image/AlarmVideo/alarm_vedio_clock.png"));
    mpStartAction = new QAction(clock, QString(), leStartTime);
    leStartTime->addAction(mpStartAction, QLineEdit::LeadingPosition);
    mpEndAction = new QAction(clock, QString(), leEndTime);
    leEndTime->addAction(mpEndAction, QLineEdit::LeadingPosition);
    // At the window's usual size the edits shrink to their least width, which cut the first digit under the clock.
    const int textWidth = leStartTime->fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00 00:00:00"));
    for (QLineEdit* edit : { leStartTime, leEndTime })
        edit->setMinimumWidth(std::max(edit->minimumWidth(), textWidth + kClockRoom));
    mpCalendarPopup = new WgtPopup<QCalendarDateTimeWidget>(this, 5);
    // The picker's day names follow the interface language.
    const bool chinese = std::strcmp(vn::GetLanguage(), "chinese") == 0;
    mpCalendarPopup->content()->setLocale(QLocale(chinese ? QLocale::Chinese : QLocale::English, QLocale::AnyCountry));
    // The popup takes the offset in seconds: an offset of 8 hours gives 28800.
    mpCalendarPopup->content()->setUtcOffset(
        Base::CSingleton<VnPlaybackVideoMgr>::Instance().deviceOffsetHours() * 3600);
    // Must come after the popup is set up, because the default span is read from the popup's
    // clock.
    resetDateTimes();
    mEditingStart = false;
}

void AlarmVedioPage::initConnections()
{
    CSignalCtrlMsg& hub = CSignalCtrlMsg::Instance();
    connect(&hub, &CSignalCtrlMsg::signalEventListFinish, this, &AlarmVedioPage::onFinishedAlarmVideoEvents);
    connect(mpStartAction, &QAction::triggered, this, &AlarmVedioPage::onStartTime);
    connect(mpEndAction, &QAction::triggered, this, &AlarmVedioPage::onEndTime);
    connect(btnSearch, &QPushButton::clicked, this, &AlarmVedioPage::onButtonSearchAlarmVideos);
    connect(mpCalendarPopup->content(), &QCalendarDateTimeWidget::signalSetCalendarTime, this,
        &AlarmVedioPage::onUpdateDateTime);
    connect(m_list, &AlarmVediosSubPage::signalLoadMore, this, &AlarmVedioPage::onLoadMore);
    connect(&hub, &CSignalCtrlMsg::signalDeviceStatusChanged, this, &AlarmVedioPage::onDeviceStatusChanged);
    // Queued because the signal is emitted on the pool thread, while the slot touches widgets and
    // page state.
    connect(this, &AlarmVedioPage::signalShowLoadMore, this, &AlarmVedioPage::onShowLoadMore, Qt::QueuedConnection);
}

int AlarmVedioPage::currentSubPage() const
{
    return Pages->currentIndex();
}

void AlarmVedioPage::setCurrentSubPage(int page)
{
    Pages->setCurrentIndex(page);
}

void AlarmVedioPage::addEventType(const QString& text, int code)
{
    auto* item = new QListWidgetItem(text, mpEventListWidget);
    item->setData(Qt::UserRole, code);
}

void AlarmVedioPage::clearEventTypes()
{
    mpEventListWidget->clear();
}

void AlarmVedioPage::setEventTypes(const QList<QPair<QString, int>>& types)
{
    clearEventTypes();
    for (const auto& type : types)
        addEventType(type.first, type.second);
}

int AlarmVedioPage::selectedTypeCode() const
{
    const int row = cbEvents->currentIndex();
    // currentIndex is -1 when the list is empty; that case and a missing item both fall back to
    // code 0.
    QListWidgetItem* item = row >= 0 ? mpEventListWidget->item(row) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void AlarmVedioPage::setDateTimeText(QLineEdit* edit, const QDateTime& value)
{
    edit->setText(value.toString(kEditFormat));
}

void AlarmVedioPage::resetDateTimes()
{
    // The devices' today, from its midnight up to now.
    mEndDateTime = mpCalendarPopup->content()->now();
    // At 14:30 device time, for example, the span runs from 00:00 to 14:30 of that day.
    mStartDateTime = mpCalendarPopup->content()->dateTimeAt(mEndDateTime.date(), QTime(0, 0));
    setDateTimeText(leStartTime, mStartDateTime);
    setDateTimeText(leEndTime, mEndDateTime);
}

void AlarmVedioPage::resetPage()
{
    mDeviceId.clear();
    // Index 0 is the first type in the list, which is ALL in the lists this file builds.
    cbEvents->setCurrentIndex(0);
    resetDateTimes();
    setCurrentSubPage(NoDevicePage);
}

void AlarmVedioPage::closePlayback()
{
    // Only the list sub-page has a player to close.
    if (Pages->currentIndex() == ListPage)
        m_list->closePlayer();
}

void AlarmVedioPage::onStartTime(bool)
{
    mEditingStart = true;
    showCalendar(leStartTime, mStartDateTime);
}

void AlarmVedioPage::onEndTime(bool)
{
    mEditingStart = false;
    showCalendar(leEndTime, mEndDateTime);
}

void AlarmVedioPage::showCalendar(QLineEdit* edit, const QDateTime& value)
{
    // No day after today can be picked, and the popup opens under the edit's lower left corner.
    mpCalendarPopup->content()->setMaximumDate(mpCalendarPopup->content()->today());
    mpCalendarPopup->move(
        mapToGlobal(QPoint(edit->mapTo(this, QPoint(0, 0)).x(), edit->mapTo(this, QPoint(0, 0)).y() + edit->height())));
    mpCalendarPopup->content()->setDateTime(value);
    mpCalendarPopup->show();
}

void AlarmVedioPage::onUpdateDateTime(QDateTime dateTime)
{
    bool clamped = false;
    // Each bound is clamped against the other. A start after the end becomes the end, and a span
    // of seven days or more is cut to one second under that. With the end on day 8 at 12:00, a
    // start on day 1 at 12:00 is exactly 604800000 ms away, so the start becomes 12:00:01 and the
    // toast shows.
    if (mEditingStart) {
        if (dateTime > mEndDateTime) {
            mStartDateTime = mEndDateTime;
        } else if (dateTime.msecsTo(mEndDateTime) < kMaxSpanMs) {
            mStartDateTime = dateTime;
        } else {
            mStartDateTime = mEndDateTime.addMSecs(-kClampedSpanMs);
            clamped = true;
        }
        setDateTimeText(leStartTime, mStartDateTime);
    } else {
        if (dateTime < mStartDateTime) {
            mEndDateTime = mStartDateTime;
        } else if (mStartDateTime.msecsTo(dateTime) < kMaxSpanMs) {
            mEndDateTime = dateTime;
        } else {
            mEndDateTime = mStartDateTime.addMSecs(kClampedSpanMs);
            clamped = true;
        }
        setDateTimeText(leEndTime, mEndDateTime);
    }
    if (clamped)
        ZRToastDlg::showToast(tr("The maximum query alarm setting time is 7 days"), nullptr, 2);
    // The popup hides after every pick, clamped or not.
    mpCalendarPopup->hide();
}

void AlarmVedioPage::setDeviceId(const QString& deviceId)
{
    mDeviceId = deviceId;
    // The factory type also picks the request path later, in getAlarmVideos and onLoadMore.
    mFactoryType = GetCameraFactoryType(deviceId);
    if (mFactoryType == kSecondPlatform) {
        // Other factory types keep whatever type list they already had.
        mpPresenter->setDeviceId(deviceId);
    } else if (mFactoryType == kSdk) {
        clearEventTypes();
        addEventType(tr("ALL"), 0);
        addEventType(tr("PERSON_MOVING"), 1);
        addEventType(tr("VOICED"), 2);
        addEventType(tr("FACE"), 3);
        addEventType(tr("HESITATE"), 13);
        addEventType(tr("DOORBELL_ANSWERED"), 18);
        addEventType(tr("DOORBELL_NO_ANSWERED"), 19);
        addEventType(tr("HIGH_ALTITUDE"), 64);
        addEventType(tr("E_BIKE"), 65);
    }
    cbEvents->setCurrentIndex(0);
    // A new device is searched at once, with the current span and the first type.
    onButtonSearchAlarmVideos();
}

void AlarmVedioPage::keepSdkPaging()
{
    // The snapshot is taken before anything changes, so onShowLoadMore can put it all back when
    // the result code is negative.
    m_sdkPagingBefore = { mCurrentEvents, mPageRanges, mCurrentStartTime, mCurrentEndTime, mIsDown };
}

void AlarmVedioPage::onButtonSearchAlarmVideos()
{
    // The button is enabled again by onFinishedAlarmVideoEvents, onShowLoadMore or the presenter's
    // answers.
    btnSearch->setEnabled(false);
    keepSdkPaging();
    mCurrentEvents.clear();
    mPageRanges.clear();
    // A new search pages from the newest events downward, with no ranges kept.
    mIsDown = true;
    if (mDeviceId.isEmpty()) {
        setCurrentSubPage(NoDevicePage);
        return;
    }
    getAlarmVideos(mStartDateTime, mEndDateTime);
}

void AlarmVedioPage::getAlarmVideos(const QDateTime& start, const QDateTime& end)
{
    // This pointer is set in initControls.
    if (!mpEventListWidget) {
        VN_LOG_ERROR(kTag, "#mpEventListWidget is nullptr...");
        return;
    }
    const int type = selectedTypeCode();
    if (mFactoryType == kSdk)
        requestEventList(mDeviceId, start, end, type);
    else if (mFactoryType == kSecondPlatform)
        mpPresenter->queryAlarmVideos(mDeviceId, start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch(), type, QString());
}

void AlarmVedioPage::requestEventList(const QString& deviceId, const QDateTime& start, const QDateTime& end, int type)
{
    // Set before the task starts, so a list arriving from the library is held rather than shown
    // until the result code comes.
    m_sdkInFlight = true;
    // A list left over from an earlier request must not be shown with this request's result.
    m_sdkReply.reset();
    mpThreadPool->start([this, request = m_sdkRequest, deviceId, start, end, type] {
        // Only copies are touched here; the result reaches the page queued.
        const int result = request(deviceId, start, end, type);
        // A negative code is failure and 1 shows load-more-down; onShowLoadMore reads it.
        emit signalShowLoadMore(result);
    });
}

void AlarmVedioPage::onFinishedAlarmVideoEvents(QString deviceId, EventList eventList)
{
    btnSearch->setEnabled(true);
    // Lists for another device, or lists arriving after resetPage cleared the id, are dropped; the
    // button is still enabled first.
    if (mDeviceId.isEmpty() || mDeviceId != deviceId)
        return;
    // The library hands an empty list also when the request failed: wait for its result code.
    if (m_sdkInFlight) {
        m_sdkReply = std::move(eventList);
        return;
    }
    applyAlarmVideoEvents(deviceId, eventList);
}

void AlarmVedioPage::applyAlarmVideoEvents(const QString& deviceId, const EventList& eventList)
{
    mCurrentEvents = eventList;
    setCurrentAlarmVideoStartAndEndTime(mCurrentEvents);
    showAlarmVideos(deviceId, eventList);
}

void AlarmVedioPage::setCurrentAlarmVideoStartAndEndTime(const EventList& events)
{
    if (events.empty()) {
        mCurrentStartTime = 0;
        mCurrentEndTime = 0;
        return;
    }
    // The list is taken as newest first. The first event's end closes the span, and the last
    // event's start is the oldest time, which is where the next page down ends.
    mCurrentEndTime = events.front().endTime;
    mCurrentStartTime = events.back().startTime;
    VN_LOG_INFO(
        kTag, "size:{}, mCurrentStartTime:{}, mCurrentEndTime:{}", events.size(), mCurrentStartTime, mCurrentEndTime);
    // Only downward pages add a range; upward ones reshow a kept range. After two pages down the
    // ranges are [p1, p2]; going up pops p2 and asks for p1 again.
    if (mIsDown)
        mPageRanges.emplace_back(mCurrentStartTime, mCurrentEndTime);
}

void AlarmVedioPage::showAlarmVideos(const QString& deviceId, const EventList& events)
{
    if (events.empty()) {
        setCurrentSubPage(NoAlarmPage);
        return;
    }
    setCurrentSubPage(ListPage);
    m_list->setEventItems(deviceId, events);
}

void AlarmVedioPage::onShowLoadMore(int showCode)
{
    // The request has returned: its list, if any, came first.
    btnSearch->setEnabled(true);
    m_sdkInFlight = false;
    // Taken and then cleared, so a later list is not mistaken for this request's list.
    std::optional<EventList> reply = std::move(m_sdkReply);
    m_sdkReply.reset();
    // A failed load-more down keeps the earlier ranges, so the next click asks for the same span
    // again.
    if (showCode < 0) {
        // What was shown stays, and so does the paging; a failure is not "no alarms".
        mCurrentEvents = m_sdkPagingBefore.events;
        mPageRanges = m_sdkPagingBefore.ranges;
        mCurrentStartTime = m_sdkPagingBefore.start;
        mCurrentEndTime = m_sdkPagingBefore.end;
        mIsDown = m_sdkPagingBefore.isDown;
        CommonUIProxy::showFailTip(tr("Failed to get the alarms. Please check the network and search again."), this);
        return;
    }
    // With no held list, nothing new is shown and only the load-more buttons change.
    if (reply)
        applyAlarmVideoEvents(mDeviceId, *reply);
    // Only code 1 shows load-more-down.
    setLoadMoreDownVisible(showCode == 1);
    updateLoadMoreUp();
}

void AlarmVedioPage::updateLoadMoreUp()
{
    // Up is offered only once two or more downward pages exist, that is, when the shown page is
    // not the first.
    setLoadMoreUpVisible(mPageRanges.size() > 1);
}

void AlarmVedioPage::setLoadMoreUpVisible(bool visible)
{
    m_list->showLoadMoreUp(visible);
}

void AlarmVedioPage::setLoadMoreDownVisible(bool visible)
{
    m_list->showLoadMoreDown(visible);
}

void AlarmVedioPage::onLoadMore(bool isDown)
{
    if (mFactoryType == kSdk)
        loadMore4Sdk(isDown);
    else if (mFactoryType == kSecondPlatform)
        loadMore4ZR(isDown);
}

void AlarmVedioPage::loadMore4Sdk(bool isDown)
{
    // One request at a time: the paging moves only when its answer comes, so a
    // second click meanwhile would ask for the same page again.
    if (m_sdkInFlight)
        return;
    keepSdkPaging();
    mIsDown = isDown;
    if (isDown) {
        // Down asks from the chosen start up to the oldest event time now shown.
        getAlarmVideos(mStartDateTime, QDateTime::fromMSecsSinceEpoch(mCurrentStartTime));
        return;
    }
    if (mPageRanges.empty())
        return;
    // The last range is the page on screen, so popping it leaves the one before on top; with one
    // range, the first page is asked for again.
    if (mPageRanges.size() > 1)
        mPageRanges.pop_back();
    const auto [start, end] = mPageRanges.back();
    getAlarmVideos(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(end));
}

void AlarmVedioPage::loadMore4ZR(bool isDown)
{
    // The presenter keeps the second-platform paging, so the page passes only the full span, the
    // type and the direction.
    const int type = selectedTypeCode();
    VN_LOG_INFO(kTag, "loadMore4ZR mDeviceId:{},startTime:{},endTime:{}, type:{}, isDown:{}", mDeviceId,
        mStartDateTime.toMSecsSinceEpoch(), mEndDateTime.toMSecsSinceEpoch(), type, isDown);
    mpPresenter->loadMore(
        mDeviceId, mStartDateTime.toMSecsSinceEpoch(), mEndDateTime.toMSecsSinceEpoch(), type, isDown);
}

void AlarmVedioPage::showZrAlarmVideos(const QString& deviceId, QList<AlarmEventModel*> records)
{
    // A query that waited for this one runs next: the search is not over yet.
    btnSearch->setEnabled(!mpPresenter->hasPendingQuery());
    if (mDeviceId.isEmpty() || mDeviceId != deviceId) {
        // No row takes them over.
        qDeleteAll(records);
        return;
    }
    if (records.isEmpty()) {
        setCurrentSubPage(NoAlarmPage);
        return;
    }
    setCurrentSubPage(ListPage);
    m_list->setZrEventItems(deviceId, records);
}

void AlarmVedioPage::showZrAlarmFailure(const QString& deviceId)
{
    btnSearch->setEnabled(!mpPresenter->hasPendingQuery());
    if (mDeviceId.isEmpty() || mDeviceId != deviceId)
        return;
    CommonUIProxy::showFailTip(tr("Failed to get the alarms. Please check the network and search again."), this);
}

void AlarmVedioPage::onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E deviceStatus)
{
    if (deviceId.isEmpty() || deviceId != mDeviceId)
        return;
    // Only deletion or unsharing switches to the no-device page, and the device id stays set.
    if (deviceStatus == ZR_DEV_STATUS_DELETED || deviceStatus == ZR_DEV_STATUS_UNSHARED)
        setCurrentSubPage(NoDevicePage);
}

void AlarmVedioPage::paintEvent(QPaintEvent*)
{
    // This lets the style sheet's background and border-radius paint on this QWidget subclass.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
