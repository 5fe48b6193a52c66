/*
 * Implements the playback timeline strip: a row of step, date and zoom buttons over a painted day
 * ruler whose centre line marks the current time. The private struct holds all state: the centre
 * time, the day index derived from it, the press point and time of a drag, and the day's section
 * and event lists. Lists, play times, offset changes and logout arrive on the shared message hub.
 * Steps, drags and picked dates become seeks or day requests on the timeline core. Hub time
 * updates are dropped while a drag is in progress.
 */
#include "WgtPlaybackControl.h"

#include "TimelineCore.h"
#include "TimelineRuler.h"
#include "WgtTimelineTip.h"

#include "foundation/CSignalCtrlMsg.h"
#include "media/VnCore.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/Language.h"
#include "uikit/QCalendarDateWidget.h"
#include "uikit/WgtPopup.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QThread>

#include <cstring>

namespace {

constexpr char kTag[] = "Dud";
// Drag results below this millisecond value are ignored by mouseMoveEvent.
constexpr qint64 kEarliestTime = 1000000000000;
// The date popup opens this many pixels above the strip; its first opening is moved a further
// kFirstPopupShift pixels left.
constexpr int kPopupRise = 290;
constexpr int kFirstPopupShift = 85;
constexpr int kPopupShadow = 5;
// Highest zoom index: the slider runs from 0 to kMaxSpan, giving five spans.
constexpr int kMaxSpan = 4;
// Storage kind passed to SetCurrentPlaybackDate when a day is picked from the calendar.
constexpr int kStorageCloud = 1;

// Every hub connection goes through this singleton, so all of them share one sender.
CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// Builds the normal and hover rules for one button by object name; for example "pBtn_Forward" with
// "ico_right" uses ico_right.png and ico_right_hov.png.
QString buttonLook(const QString& name, const QString& picture)
{
    return QStringLiteral("QPushButton#%1{border-image:url(:/Oravin/Assets/Image/%2.png);}"
                          "QPushButton#%1:hover{border-image:url(:/Oravin/Assets/Image/%2_hov.png);}")
        .arg(name, picture);
}

} // namespace

struct WgtPlaybackControl::Private {
    QPushButton* pBtn_Backward = nullptr;
    QPushButton* pBtn_Forward = nullptr;
    QPushButton* pBtn_DatePicker = nullptr;
    QPushButton* pBtn_Reduce = nullptr;
    QSlider* sld_TimeSpan = nullptr;
    QPushButton* pBtn_Enlarge = nullptr;

    // Zoom index from the slider, 0..kMaxSpan; TimelineRuler::minutesPerTick turns it into the
    // tick length.
    int m_timeSpan = 0;
    // Milliseconds since the epoch under the centre line.
    VnInt64 m_curTime = 0;
    // m_curTime at the mouse press; each move adds its drag offset to this, and the release
    // compares against it.
    VnInt64 m_pressTime = 0;
    // Day index of the shown day at m_utcOffset; setCurrentTime keeps it in step, while the steps
    // and drags use it as the day they must stay on.
    VnInt64 m_curDate = 0;
    int m_utcOffset = 8;
    QPoint m_pressPoint;
    QPixmap m_centerLine { QStringLiteral(":/Oravin/Assets/Image/center_line.png") };
    bool m_isDragging = false;
    SpecificRegionList m_sections;
    SpecificRegionList m_events;
    // Search hint for FindCurrentRegion; -1, or any value out of range, means start at 0.
    int m_curEventIndex = -1;
    WgtPopup<QCalendarDateWidget>* m_datePopup = nullptr;
    bool m_firstPopup = true;
    std::shared_ptr<WgtTimelineTip> m_timelineTip;
    // Set true when a day's lists arrive; showIfEnabled shows the strip only while it holds.
    bool m_showEnabled = false;
    // Called after every list arrival, including empty or failed ones.
    std::function<void()> m_showAllowed;
    // What could not be loaded for the shown day.
    bool m_sectionsFailed = false;
    bool m_marksFailed = false;

    TimelineCore* core = &TimelineCore::media();
    std::function<qint64()> now = [] { return QDateTime::currentMSecsSinceEpoch(); };

    // Built fresh on each call from the width, the current span and the centre time, so it
    // reflects the latest state.
    TimelineRuler ruler(int width) const
    {
        return TimelineRuler(width, TimelineRuler::minutesPerTick(m_timeSpan), m_curTime);
    }
    // One tick in milliseconds, multiplied in 64 bits; a tick of 10 minutes gives 600000.
    qint64 tickMs() const { return qint64(TimelineRuler::minutesPerTick(m_timeSpan)) * 60000; }
    qint64 dayOf(qint64 time) const { return TimelineRuler::dayOf(time, m_utcOffset); }

    void setupUi(WgtPlaybackControl* strip);
};

// Builds the row in code. The order of addWidget gives the left-to-right order, and the stylesheet
// rules pick widgets by the object names set here, so the names must match the buttonLook calls.
void WgtPlaybackControl::Private::setupUi(WgtPlaybackControl* strip)
{
    strip->setObjectName(QStringLiteral("WgtPlaybackControl"));
    strip->resize(948, kHeight);
    strip->setMinimumSize(0, kHeight);
    // 16777215 is Qt's maximum widget size, so the width stretches freely while the height stays
    // at kHeight.
    strip->setMaximumSize(16777215, kHeight);
    strip->setWindowTitle(WgtPlaybackControl::tr("WgtPlaybackArea"));

    auto* row = new QHBoxLayout(strip);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 18, 28);
    auto button = [strip](const char* name, int width, int height) {
        auto* created = new QPushButton(strip);
        created->setObjectName(QString::fromLatin1(name));
        created->setFixedSize(width, height);
        created->setFocusPolicy(Qt::NoFocus);
        return created;
    };
    pBtn_Backward = button("pBtn_Backward", 55, 41);
    pBtn_Forward = button("pBtn_Forward", 55, 41);
    pBtn_DatePicker = button("pBtn_DatePicker", 55, 41);
    pBtn_DatePicker->setToolTip(WgtPlaybackControl::tr("Date Selection"));
    pBtn_Reduce = button("pBtn_Reduce", 24, 24);
    pBtn_Enlarge = button("pBtn_Enlarge", 24, 24);
    sld_TimeSpan = new QSlider(Qt::Horizontal, strip);
    sld_TimeSpan->setObjectName(QStringLiteral("sld_TimeSpan"));
    sld_TimeSpan->setFixedWidth(44);
    sld_TimeSpan->setFocusPolicy(Qt::NoFocus);

    row->addWidget(pBtn_Backward);
    // The expanding spacer pushes the backward button to the left edge and everything after it to
    // the right.
    row->addItem(new QSpacerItem(749, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(pBtn_Forward);
    row->addWidget(pBtn_DatePicker);
    row->addItem(new QSpacerItem(15, 17, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(pBtn_Reduce);
    row->addItem(new QSpacerItem(2, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(sld_TimeSpan);
    row->addItem(new QSpacerItem(2, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(pBtn_Enlarge);

    strip->setStyleSheet(buttonLook(QStringLiteral("pBtn_Backward"), QStringLiteral("ico_left"))
        + buttonLook(QStringLiteral("pBtn_Forward"), QStringLiteral("ico_right"))
        + buttonLook(QStringLiteral("pBtn_DatePicker"), QStringLiteral("date"))
        + buttonLook(QStringLiteral("pBtn_Reduce"), QStringLiteral("reduct"))
        + buttonLook(QStringLiteral("pBtn_Enlarge"), QStringLiteral("enlarge"))
        + QStringLiteral("QSlider#sld_TimeSpan::groove:horizontal{border:1px solid #999999;height:0px;margin:0px;"
                         "left:5px;right:5px;}"
                         "QSlider#sld_TimeSpan::handle:horizontal{width:12px;height:12px;background:#FFFFFF;"
                         "margin:-6px;border-image:url(:/Oravin/Assets/Image/ico_oval.png);}"
                         "QSlider#sld_TimeSpan::sub-page:horizontal,QSlider#sld_TimeSpan::add-page:horizontal"
                         "{background:#D8D8D8;}"));
}

WgtPlaybackControl::WgtPlaybackControl(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    // setupUi must run first, because the two initialisers dereference the widgets it creates.
    d->setupUi(this);
    _InitializeUi();
    _InitializeConnect();
}

WgtPlaybackControl::~WgtPlaybackControl() = default;

void WgtPlaybackControl::_InitializeUi()
{
    // The devices' clock throughout, so that "today" and the day boundaries are the media core's.
    d->m_utcOffset = d->core->deviceOffsetHours();
    d->sld_TimeSpan->setRange(0, kMaxSpan);
    d->pBtn_DatePicker->setEnabled(true);
    d->m_datePopup = new WgtPopup<QCalendarDateWidget>(this, kPopupShadow);
    d->m_datePopup->setObjectName(QStringLiteral("m_datePopup"));
    // Any language other than "chinese" gets an English calendar.
    const bool chinese = std::strcmp(vn::GetLanguage(), "chinese") == 0;
    d->m_datePopup->content()->setLocale(QLocale(chinese ? QLocale::Chinese : QLocale::English, QLocale::AnyCountry));
    // The calendar takes its offset in seconds; the strip keeps hours.
    d->m_datePopup->content()->setUtcOffset(d->m_utcOffset * 3600);
    // The tip has no parent, so it is a separate top-level window positioned in global
    // coordinates.
    d->m_timelineTip = std::make_shared<WgtTimelineTip>();
}

void WgtPlaybackControl::_InitializeConnect()
{
    connect(d->pBtn_Backward, &QPushButton::clicked, this, &WgtPlaybackControl::slotBackwardTime);
    connect(d->pBtn_Forward, &QPushButton::clicked, this, &WgtPlaybackControl::slotForwardTime);
    // Zoom buttons move the slider one step within 0..kMaxSpan; the slider's valueChanged then
    // sets the span through slotChangeTimeSpan.
    connect(d->pBtn_Reduce, &QPushButton::clicked, this, [this] {
        if (d->sld_TimeSpan->value() != 0)
            d->sld_TimeSpan->setValue(d->sld_TimeSpan->value() - 1);
    });
    connect(d->pBtn_Enlarge, &QPushButton::clicked, this, [this] {
        if (d->sld_TimeSpan->value() != kMaxSpan)
            d->sld_TimeSpan->setValue(d->sld_TimeSpan->value() + 1);
    });
    connect(d->pBtn_DatePicker, &QPushButton::clicked, this, &WgtPlaybackControl::slotPickDate);
    connect(d->sld_TimeSpan, &QSlider::valueChanged, this, &WgtPlaybackControl::slotChangeTimeSpan);
    // The same signal that informs outside listeners also becomes the seek on the core.
    connect(this, &WgtPlaybackControl::signalChangePlaybackTime, this,
        [this](VnInt64 time, bool forward) { d->core->seekPlaybackVideoTime(time, forward); });
    connect(
        d->m_datePopup->content(), &QCalendarDateWidget::signalSetCalendarTime, this, &WgtPlaybackControl::slotSetDate);

    CSignalCtrlMsg& messages = hub();
    connect(&messages, &CSignalCtrlMsg::signalGetSectionAndEventListFinish, this,
        &WgtPlaybackControl::slotGetSectionAndEventListFinish);
    // The sender's worker waits until the strip has copied both lists; from this
    // thread the lists are taken at once, as waiting for itself would never end.
    connect(
        &messages, &CSignalCtrlMsg::signalZRGetSectionAndEventListFinish, this,
        [this](const SpecificRegionList& sections, const SpecificRegionList& events) {
            // With a direct connection this runs on the emitter's thread. The blocking queued call
            // runs the slot on the strip's thread and waits for it, which is why capturing the
            // list references with [&] holds: they outlive the call.
            if (QThread::currentThread() == thread()) {
                slotGetSectionAndEventListFinish(sections, events);
                return;
            }
            QMetaObject::invokeMethod(
                this, [&] { slotGetSectionAndEventListFinish(sections, events); }, Qt::BlockingQueuedConnection);
        },
        Qt::DirectConnection);
    connect(&messages, &CSignalCtrlMsg::signalSectionListFailed, this, &WgtPlaybackControl::slotSectionListFailed);
    connect(&messages, &CSignalCtrlMsg::signalEventMarksFailed, this, &WgtPlaybackControl::slotEventMarksFailed);
    connect(&messages, &CSignalCtrlMsg::signalResetCalenderDate, this, &WgtPlaybackControl::slotSetCalenderDate);
    connect(&messages, &CSignalCtrlMsg::signalClearSectionAndEventLis, this,
        &WgtPlaybackControl::slotClearSectionAndEventList);
    // The strip stays disabled until the finish, clear or failure slot re-enables it.
    connect(&messages, &CSignalCtrlMsg::signalGetSectionAndEventListStart, this, [this] { setEnabled(false); });
    // Only the playback window's time moves the strip; the event-list player reports on the same hub.
    connect(&messages, &CSignalCtrlMsg::signalWindowPlayTime, this, [this](int window, VnInt64 time) {
        if (window == VnCore::kPlaybackWindow)
            slotUIChangeTimelineTime(time);
    });
    connect(&messages, &CSignalCtrlMsg::signal_zr_UIChangeTimelineDate, this,
        &WgtPlaybackControl::slotUIChangeTimelineData);
    connect(&messages, &CSignalCtrlMsg::signalLogout, this, &WgtPlaybackControl::slotLogout);
    connect(&messages, &CSignalCtrlMsg::signalChangePlaybackUtcOffset, this, &WgtPlaybackControl::slotUtcOffsetChange);
    // Moves the centre time without updating m_curDate or repainting.
    connect(&messages, &CSignalCtrlMsg::signalModifyStartTime, this, [this](qlonglong time) {
        d->m_curTime = time;
        VN_LOG_INFO(kTag, "signalModifyStartTime{}", time);
    });
    connect(&messages, &CSignalCtrlMsg::signalDeviceStatusChanged, this, &WgtPlaybackControl::onDeviceStatusChanged);
}

void WgtPlaybackControl::setCore(TimelineCore* core)
{
    // A null core restores the default media core.
    d->core = core ? core : &TimelineCore::media();
}

void WgtPlaybackControl::setClock(std::function<qint64()> nowMs)
{
    d->now = std::move(nowMs);
    // The calendar reads through the strip's clock, so both agree on today.
    d->m_datePopup->content()->setClock([this] { return QDateTime::fromMSecsSinceEpoch(d->now()); });
}

VnInt64 WgtPlaybackControl::currentTime() const
{
    return d->m_curTime;
}

VnInt64 WgtPlaybackControl::currentDate() const
{
    return d->m_curDate;
}

int WgtPlaybackControl::utcOffset() const
{
    return d->m_utcOffset;
}

int WgtPlaybackControl::timeSpan() const
{
    return d->m_timeSpan;
}

WgtTimelineTip* WgtPlaybackControl::timelineTip() const
{
    return d->m_timelineTip.get();
}

QWidget* WgtPlaybackControl::datePopup() const
{
    return d->m_datePopup;
}

QDate WgtPlaybackControl::deviceToday() const
{
    // Uses the core's current offset, not m_utcOffset; the two can differ after
    // slotUtcOffsetChange.
    return QDateTime::fromMSecsSinceEpoch(d->now(), Qt::OffsetFromUTC, d->core->deviceOffsetHours() * 3600).date();
}

void WgtPlaybackControl::setCurrentTime(VnInt64 time)
{
    // The only place besides construction that sets m_curDate, so the day always follows the time
    // passed here.
    d->m_curTime = time;
    d->m_curDate = d->dayOf(time);
}

void WgtPlaybackControl::SetCurrentTimeToLocal()
{
    // Noon of the device's today, at the strip's offset.
    setCurrentTime(
        QDateTime(deviceToday(), QTime(12, 0), Qt::OffsetFromUTC, d->m_utcOffset * 3600).toMSecsSinceEpoch());
    VN_LOG_INFO(kTag, "{}", d->m_curTime);
    update();
}

void WgtPlaybackControl::resetCalendarDate()
{
    d->m_datePopup->content()->setSelectedDate(deviceToday());
}

void WgtPlaybackControl::setShowEnabled(bool enabled)
{
    d->m_showEnabled = enabled;
}

bool WgtPlaybackControl::isShowEnabled() const
{
    return d->m_showEnabled;
}

void WgtPlaybackControl::showIfEnabled()
{
    if (d->m_showEnabled)
        show();
}

void WgtPlaybackControl::setShowAllowedHandler(std::function<void()> handler)
{
    d->m_showAllowed = std::move(handler);
}

void WgtPlaybackControl::slotBackwardTime()
{
    // One tick back; if that falls on the previous day, the time is clamped to the start of the
    // current day. With 10-minute ticks, 00:05 would become 23:55 of the day before, so it lands
    // on 00:00 instead.
    qint64 time = d->m_curTime - d->tickMs();
    if (d->dayOf(time) < d->m_curDate)
        time = TimelineRuler::startOfDay(d->m_curTime, d->m_utcOffset);
    d->m_curTime = time;
    update();
    emit signalChangePlaybackTime(time, false);
}

void WgtPlaybackControl::slotForwardTime()
{
    // One tick forward; if that falls on the next day, the result is one millisecond before the
    // start of the day it reached. With 10-minute ticks, 23:55 becomes 23:59:59.999 instead of
    // 00:05 the next day.
    qint64 time = d->m_curTime + d->tickMs();
    if (d->dayOf(time) > d->m_curDate)
        time = TimelineRuler::startOfDay(time, d->m_utcOffset) - 1;
    d->m_curTime = time;
    update();
    emit signalChangePlaybackTime(time, false);
}

void WgtPlaybackControl::slotChangeTimeSpan(int aTimeSpan)
{
    d->m_timeSpan = aTimeSpan;
    update();
}

void WgtPlaybackControl::slotPickDate()
{
    qDebug() << "#slotPickDate#";
    // The popup is centred on the date button's x, or right-aligned with the button when that
    // would run past the first screen's available width.
    const QRect available = QGuiApplication::screens().at(0)->availableGeometry();
    QWidget* popup = d->m_datePopup;
    const QPushButton* button = d->pBtn_DatePicker;
    QPoint at = mapToGlobal(QPoint(button->x() - popup->width() / 2, -kPopupRise));
    if (at.x() + popup->width() > available.width())
        at = mapToGlobal(QPoint(button->x() + button->width() - popup->width(), -kPopupRise));
    // Days after the device's today cannot be picked.
    d->m_datePopup->content()->setMaximumDate(deviceToday());
    if (d->m_firstPopup) {
        popup->move(at.x() - kFirstPopupShift, at.y());
        d->m_firstPopup = false;
    } else {
        popup->move(at);
    }
    popup->show();
}

void WgtPlaybackControl::slotSetDate(QDateTime aDate)
{
    // A past day ends at 23:59:59.900 so the whole day is requested; today keeps the calendar's
    // time. Playback stops before the new day is asked for on the playback device.
    d->m_datePopup->hide();
    qDebug() << aDate.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz ddd"));
    QDateTime end = aDate;
    // A past day is asked for whole; today up to the calendar's time.
    if (aDate.date() != deviceToday())
        end.setTime(QTime(23, 59, 59, 900));
    d->core->StopPlayback();
    d->core->SetCurrentPlaybackDate(d->core->getPlaybackDeviceId(), end, kStorageCloud);
}

void WgtPlaybackControl::slotGetSectionAndEventListFinish(
    const SpecificRegionList& aRegionSection, const SpecificRegionList& aRegionEvent)
{
    qDebug() << "#slotOnTimeline#pThread:" << QThread::currentThread() << "slotGetSectionAndEventListFinish";
    // Each arrival re-enables the strip, clears both failure flags and takes the core's current
    // offset before the lists are used.
    setEnabled(true);
    d->m_showEnabled = true;
    d->m_sectionsFailed = false;
    d->m_marksFailed = false;
    d->m_sections = aRegionSection;
    d->m_events = aRegionEvent;
    d->m_utcOffset = d->core->deviceOffsetHours();
    // With no sections the centre time is left where it was; otherwise it moves to the start of
    // the last section.
    if (!d->m_sections.empty()) {
        setCurrentTime(d->m_sections.back()->startTime);
        qDebug() << "#slotGetSectionAndEventListFinish#m_curDate=" << d->m_curDate;
        VN_LOG_INFO(kTag, "{}", d->m_curTime);
        if (!d->m_events.empty()) {
            // A hint of 0 makes FindCurrentRegion search backward from the last event and skip its
            // second pass.
            d->m_curEventIndex = 0;
            d->m_timelineTip->setEventType(findCurrentRegion());
        } else {
            d->m_timelineTip->setEventType(0);
        }
    }
    update();
    if (d->m_showAllowed)
        d->m_showAllowed();
}

void WgtPlaybackControl::slotSectionListFailed(VnInt64 dayStart)
{
    // Runs the finish path first, since that clears the failure flags, then sets the flag so it
    // survives; the order matters.
    slotGetSectionAndEventListFinish(SpecificRegionList(), SpecificRegionList());
    d->m_sectionsFailed = true;
    setCurrentTime(dayStart);
    update();
}

void WgtPlaybackControl::slotEventMarksFailed()
{
    d->m_marksFailed = true;
    update();
}

// A section failure outranks a marks failure; only one notice is shown.
QString WgtPlaybackControl::notice() const
{
    if (d->m_sectionsFailed)
        return tr("The recordings of this day could not be loaded");
    if (d->m_marksFailed)
        return tr("The event marks could not be loaded");
    return QString();
}

void WgtPlaybackControl::slotSetCalenderDate(QDate date)
{
    d->m_datePopup->content()->setSelectedDate(date);
}

void WgtPlaybackControl::slotClearSectionAndEventList()
{
    // Going through the finish path also re-enables the strip and calls the show handler.
    slotGetSectionAndEventListFinish(SpecificRegionList(), SpecificRegionList());
}

void WgtPlaybackControl::slotUIChangeTimelineTime(VnInt64 time)
{
    VN_LOG_DEBUG(kTag, "aTime={}", time);
    // Ignored while dragging, so playback reports do not pull the ruler away from the user. Unlike
    // slotUIChangeTimelineData, this leaves m_curDate unchanged.
    if (d->m_isDragging)
        return;
    d->m_curTime = time;
    update();
}

void WgtPlaybackControl::slotUIChangeTimelineData(VnInt64 time)
{
    if (d->m_isDragging)
        return;
    setCurrentTime(time);
    update();
}

void WgtPlaybackControl::slotLogout()
{
    d->m_sections.clear();
    d->m_events.clear();
    d->m_sectionsFailed = false;
    d->m_marksFailed = false;
    // Clears the day's data and failure flags, takes the core's current offset, then recentres on
    // noon today.
    d->m_utcOffset = d->core->deviceOffsetHours();
    SetCurrentTimeToLocal();
    update();
}

void WgtPlaybackControl::slotUtcOffsetChange(int utcOffset)
{
    // Sets the strip and calendar offsets, recentres on noon today and reselects today in the
    // calendar.
    d->m_utcOffset = utcOffset;
    d->m_datePopup->content()->setUtcOffset(utcOffset * 3600);
    SetCurrentTimeToLocal();
    resetCalendarDate();
}

void WgtPlaybackControl::onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E devStatus)
{
    // Reacts only to the device in the playback window; deleting or unsharing it hides the strip
    // and keeps it hidden for showIfEnabled.
    if (deviceId.isEmpty())
        return;
    if (deviceId != d->core->playbackWindowDeviceId())
        return;
    if (devStatus == ZR_DEV_STATUS_DELETED || devStatus == ZR_DEV_STATUS_UNSHARED) {
        setShowEnabled(false);
        hide();
    }
}

// Two passes over events, which must be in ascending time order for the early breaks to hold. The
// first pass goes from the end down to the hint, matches start < time <= end, and stops at an
// event ending before time. The second pass runs only on a miss or a type-0 hit; it goes from 0 up
// to the hint, matches start <= time < end, and stops at an event starting after time. For
// example, with [10..20 type 1, 30..40 type 2], hint 0 and time 35, it finds index 1 and returns
// 2.
int WgtPlaybackControl::FindCurrentRegion(const SpecificRegionList& events, VnInt64 time, int* index)
{
    if (events.empty())
        return 0;
    const int count = int(events.size());
    const int from = *index >= 0 && *index < count ? *index : 0;
    int found = -1;
    for (int i = count - 1; i >= from; --i) {
        const SPECIFIC_REGION& event = *events[size_t(i)];
        if (event.endTime < time)
            break;
        if (event.startTime < time && time <= event.endTime) {
            found = i;
            break;
        }
    }
    // A type-0 hit that the second pass does not replace is still kept, so 0 is returned and the
    // hint moves to it.
    if (found < 0 || events[size_t(found)]->eventType == 0) {
        for (int i = 0; i < from; ++i) {
            const SPECIFIC_REGION& event = *events[size_t(i)];
            if (event.startTime > time)
                break;
            if (event.startTime <= time && time < event.endTime) {
                found = i;
                break;
            }
        }
    }
    // On a full miss the hint is left unchanged; with the list above and time 25, the result is 0.
    if (found < 0)
        return 0;
    *index = found;
    return events[size_t(found)]->eventType;
}

int WgtPlaybackControl::findCurrentRegion()
{
    return FindCurrentRegion(d->m_events, d->m_curTime, &d->m_curEventIndex);
}

void WgtPlaybackControl::mousePressEvent(QMouseEvent* event)
{
    // Stops the core's timeline from moving the strip, records where and when the drag began, and
    // shows the tip at the centre line.
    if (event->button() != Qt::LeftButton || d->m_isDragging)
        return;
    d->core->stopPlaybackTimeline();
    d->m_timelineTip->setTime(d->m_curTime, d->m_utcOffset);
    d->m_isDragging = true;
    d->m_pressPoint = event->pos();
    d->m_pressTime = d->m_curTime;
    VN_LOG_INFO(kTag, "mousePressEvent: {}", d->m_curTime);
    adjustTipPosition();
    setCursor(Qt::ClosedHandCursor);
}

void WgtPlaybackControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!d->m_isDragging)
        return;
    // The ruler follows the current time, but the offset is measured from the press point and
    // added to the press time, so offsets do not accumulate across moves.
    const TimelineRuler ruler = d->ruler(width());
    // Too narrow for a ruler: there is no scale to drag along.
    if (!ruler.hasRuler())
        return;
    QPoint at = event->pos();
    // Keeps the pointer inside the ruler and the strip's height, moving the real cursor back when
    // it leaves.
    const QPoint clamped(ruler.clampX(at.x()), std::clamp(at.y(), 0, height()));
    if (clamped != at) {
        QCursor::setPos(mapToGlobal(clamped));
        at = clamped;
    }
    const qint64 time = TimelineRuler::keepOnDay(
        d->m_pressTime + ruler.dragDelta(d->m_pressPoint.x(), at.x()), d->m_curTime, d->m_curDate, d->m_utcOffset);
    // Repeated times cause no repaint or tip update.
    if (time < kEarliestTime || time == d->m_curTime)
        return;
    d->m_curTime = time;
    // Without events the tip keeps its last icon.
    if (!d->m_events.empty())
        d->m_timelineTip->setEventType(findCurrentRegion());
    d->m_timelineTip->setTime(d->m_curTime, d->m_utcOffset);
    update();
}

void WgtPlaybackControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !d->m_isDragging)
        return;
    d->m_isDragging = false;
    setCursor(Qt::ArrowCursor);
    d->m_timelineTip->hide();
    // A seek is emitted only if the drag changed the time; otherwise the core resumes following.
    if (d->m_curTime != d->m_pressTime) {
        emit signalChangePlaybackTime(d->m_curTime, false);
        VN_LOG_INFO(kTag, "mouseReleaseEvent: {}", d->m_curTime);
    } else {
        // A plain click moved nothing: the press only paused the strip's following.
        d->core->resumePlaybackTimeline();
    }
    update();
}

void WgtPlaybackControl::adjustTipPosition()
{
    WgtTimelineTip* tip = d->m_timelineTip.get();
    const int centreX = d->ruler(width()).centreX();
    // The tip sits centred on the centre line, just above the strip, in global coordinates because
    // it is top-level.
    tip->move(mapToGlobal(QPoint(centreX - tip->width() / 2, -tip->height())));
    tip->show();
}

void WgtPlaybackControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    // Order of layers: background, separators, bars, the axis over the bars, then the two labels
    // on top.
    painter.fillRect(rect(), Qt::white);
    paintSeparators(painter);
    paintTimeEvent(painter);
    paintTimeAsix(painter);
    paintShownDay(painter);
    paintNotice(painter);
    painter.restore();
}

void WgtPlaybackControl::paintNotice(QPainter& painter)
{
    // Left of the centre line, across from the shown day, so that neither hides the other.
    const QString text = notice();
    if (text.isEmpty() || !d->ruler(width()).hasRuler())
        return;
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#E02020")));
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text) + 2;
    const int right = d->ruler(width()).centreX() - 8;
    // Red text right-aligned 8 pixels left of the centre line, but never starting left of kBarLeft
    // + 4.
    painter.drawText(QRect(std::max(TimelineRuler::kBarLeft + 4, right - textWidth), 2, textWidth, metrics.height()),
        Qt::AlignRight | Qt::AlignTop, text);
}

void WgtPlaybackControl::paintShownDay(QPainter& painter)
{
    // Beside the centre line: which of the devices' days the ruler shows, as the calendar names it.
    if (!d->ruler(width()).hasRuler())
        return;
    const QString day = shownDay().toString(QStringLiteral("yyyy-MM-dd"));
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#666666")));
    const QFontMetrics metrics(font);
    // Drawn left-aligned 8 pixels right of the centre line, opposite the notice.
    painter.drawText(QRect(d->ruler(width()).centreX() + 8, 2, metrics.horizontalAdvance(day) + 2, metrics.height()),
        Qt::AlignLeft | Qt::AlignTop, day);
}

QDate WgtPlaybackControl::shownDay() const
{
    // Day index 0 is 1970-01-01, so 1 gives 1970-01-02.
    return QDate(1970, 1, 1).addDays(d->m_curDate);
}

void WgtPlaybackControl::paintSeparators(QPainter& painter)
{
    painter.setPen(QColor(QStringLiteral("#E5E5E5")));
    // Four vertical lines down to the bar height: one at the bar's left edge and three at fixed
    // distances from the right edge.
    for (int x : { TimelineRuler::kBarLeft, width() - 239, width() - 183, width() - 128 })
        painter.drawLine(x, 0, x, TimelineRuler::kBarHeight);
}

void WgtPlaybackControl::paintTimeEvent(QPainter& painter)
{
    // Every repaint of a playing strip comes here, four times a second: debug level only.
    VN_LOG_DEBUG(kTag, "paintTimeEvent: {}", d->m_curTime);
    const TimelineRuler ruler = d->ruler(width());
    painter.setPen(Qt::NoPen);
    auto paintBars = [&](const SpecificRegionList& records, const QColor& colour) {
        painter.setBrush(colour);
        for (const auto& record : records) {
            int x0 = 0;
            int x1 = 0;
            // Records for which barSpan returns false are skipped. Events are painted after
            // sections, so they cover them.
            if (ruler.barSpan(record->startTime, record->endTime, &x0, &x1))
                painter.drawRect(x0, 0, x1 - x0, TimelineRuler::kBarHeight);
        }
    };
    paintBars(d->m_sections, QColor(QStringLiteral("#D3F0FF")));
    paintBars(d->m_events, QColor(QStringLiteral("#5DC5FA")));
}

void WgtPlaybackControl::paintTimeAsix(QPainter& painter)
{
    const TimelineRuler ruler = d->ruler(width());
    const int baseline = TimelineRuler::kBarHeight;
    QFont font;
    font.setPixelSize(10);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The baseline and tick marks are gathered and drawn in one call after the labels.
    QVector<QLine> lines { QLine(0, baseline, width(), baseline) };
    painter.setPen(QColor(QStringLiteral("#666666")));
    if (ruler.hasRuler()) {
        QStringList labels;
        for (const TimelineRuler::Tick& tick : ruler.ticks()) {
            // Labels are HH:mm of each tick at the strip's offset, drawn at y 50 and starting 13
            // pixels left of their tick.
            const QString label = QDateTime::fromMSecsSinceEpoch(tick.time, Qt::OffsetFromUTC, d->m_utcOffset * 3600)
                                      .toString(QStringLiteral("HH:mm"));
            labels << label;
            lines.append(QLine(tick.x, baseline, tick.x, baseline + 4));
            painter.drawText(QRect(tick.x - 13, 50, metrics.horizontalAdvance(label), metrics.height()),
                Qt::AlignLeft | Qt::AlignTop, label);
        }
        VN_LOG_DEBUG(kTag, "paintTimeAsix: {} {} {}", d->m_curTime, d->m_curTime % ruler.spanMs(),
            labels.join(QLatin1Char(' ')));
    }
    painter.setPen(QColor(QStringLiteral("#E5E5E5")));
    painter.drawLines(lines);
    // The centre-line picture is drawn 4 pixels left of the ruler's centre x.
    painter.drawPixmap(ruler.centreX() - 4, 0, d->m_centerLine);
}
