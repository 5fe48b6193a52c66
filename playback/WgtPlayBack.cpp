/*
 * Builds and drives the pop-up player of one alarm clip. The caller sets the device, time range
 * and alarm type. Every show binds the cell's windows to the core's event-list players and starts
 * the clip through playFrom, which stops both players before attaching the device. Played-time
 * reports from the hub and the player's finished status move the label and progress bar through
 * updateTimeLabel, which turns the play button to replay at the clip's end. The status property of
 * the play and volume buttons is the state their click handlers branch on, and the close button,
 * logout and a spontaneous close all stop both players.
 */
#include "WgtPlayBack.h"

#include "EventListCore.h"
#include "QVideoTimeBar.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"
#include "provider/logbase/LogBase.h"
#include "uikit/GlobalObj.h"
#include "uikit/WgtFullScreenHelper.h"
#include "videocell/WgtSelectVideoQuality.h"
#include "videocell/WgtSelectVideoSpeed.h"
#include "videocell/WgtVideoItem.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kTag = "Dud";
constexpr int kDefaultClipSecs = 30;
// The only layout both setPlayTime fields are read in; any other layout gives an invalid
// QDateTime.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Rules select on object names and on the dynamic status property that setStatus writes, so each
// state of the play and volume buttons shows its own image.
const char* const kStyle = R"(
QWidget#wgtTitle, QWidget#wgtBottom { background-color: #222222; }
WgtFullScreenHelper#wgtFullHelper { background-color: black; border: none; }
QLabel#labelTitle { font-size: 16px; color: white; font-family: "微软雅黑", "Noto Sans CJK SC"; }
QLabel#labelTimeProgress { font-size: 14px; color: white; font-family: "微软雅黑", "Noto Sans CJK SC"; }
QLabel#labDeviceName { font-size: 14px; color: rgba(204,204,204,1); font-family: "微软雅黑", "Noto Sans CJK SC"; }
QPushButton#pBtnChgResolution, QPushButton#pBtnChgSpeed { font-size: 14px; color: white; border: 1px solid white; border-radius: 12px; }
QPushButton#pBtnChgResolution:hover, QPushButton#pBtnChgSpeed:hover { color: #3CBDFF; border-color: #3CBDFF; }
QPushButton#pBtnVideoStatus[status="play"] { border: none; image: url(:/Oravin/Assets/Image/btn_pause.png); }
QPushButton#pBtnVideoStatus[status="play"]:hover { image: url(:/Oravin/Assets/Image/btn_pause_hov.png); }
QPushButton#pBtnVideoStatus[status="pause"] { border: none; image: url(:/Oravin/Assets/Image/btn_play.png); }
QPushButton#pBtnVideoStatus[status="pause"]:hover { image: url(:/Oravin/Assets/Image/btn_play_hov.png); }
QPushButton#pBtnVideoStatus[status="replay"] { border: none; image: url(:/Oravin/Assets/Image/ico_Replay.png); }
QPushButton#pBtnVideoStatus[status="replay"]:hover { image: url(:/Oravin/Assets/Image/ico_Replay_hov.png); }
QPushButton#pBtnVolume[status="open"] { border: none; image: url(:/Oravin/Assets/Image/ico_voice-on.png); }
QPushButton#pBtnVolume[status="open"]:hover { image: url(:/Oravin/Assets/Image/ico_voice-on_hov.png); }
QPushButton#pBtnVolume[status="close"] { border: none; image: url(:/Oravin/Assets/Image/ico_mute.png); }
QPushButton#pBtnVolume[status="close"]:hover { image: url(:/Oravin/Assets/Image/ico_mute_hover.png); }
QPushButton#pBtnClose { border: none; image: url(:/Oravin/Assets/Image/ico_close.png); }
QPushButton#pBtnClose:hover { image: url(:/Oravin/Assets/Image/ico_close_hover.png); }
QPushButton#pBtnFull { border: none; image: url(:/Oravin/Assets/Image/ico_zoom.png); }
QPushButton#pBtnFull:hover { image: url(:/Oravin/Assets/Image/ico_zoom_hover.png); }
QSlider#sliderVolume::groove:horizontal { height: 2px; background: #999999; margin: 0 8px; }
QSlider#sliderVolume::handle:horizontal { width: 16px; height: 16px; margin: -7px -8px; image: url(:/Oravin/Assets/Image/ico_oval_big.png); }
QSlider#sliderVolume::sub-page:horizontal { background: #3CBDFF; margin: 0 8px; }
QSlider#sliderVolume::add-page:horizontal { background: #D8D8D8; margin: 0 8px; }
)";

// Creates a named fixed-size button; the object name is what the style sheet rules match.
QPushButton* button(QWidget* parent, const char* name, int w, int h)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(w, h);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// The form must exist before the pop-ups, the cell and the connections that refer to its widgets,
// and makeConnections comes last because it connects to the speed pop-up's content. A null core
// falls back to EventListCore::media().
WgtPlayBack::WgtPlayBack(QWidget* parent, EventListCore* core)
    : QBaseDialog(parent)
    , m_core(core ? core : &EventListCore::media())
{
    buildForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The pop-ups come first: the replay state below sets the speed chooser.
    m_speedPopup = new WgtPopup<WgtSelectVideoSpeed>(this, 5);
    m_qualityPopup = new WgtPopup<WgtSelectVideoQuality>(this, 5);
    // Zero of zero seconds counts as the end, so this already passes through showReplayState; the
    // play status set below overrides the replay one.
    updateTimeLabel(0, 0);

    // The cell sits in the grid inside the full-screen helper and on the core's event-list window,
    // the same window index the hub's play-time filter accepts.
    m_cell = new WgtVideoItem(m_wgtFullHelper, VnCore::kEventListWindow);
    m_cell->installFilter(this);
    connect(this, &WgtPlayBack::signalPlayStart, m_cell, &WgtVideoItem::slotPlayStart);
    m_layout->addWidget(m_cell, 0, 0);

    setStatus(m_pBtnVolume, "open");
    setStatus(m_pBtnVideoStatus, "play");
    m_sliderVolume->setValue(0);
    m_pBtnChgSpeed->hide();
    m_pBtnChgResolution->hide();
    // Title-bar mouse events reach eventFilter, which drags this frameless dialog.
    m_wgtTitle->installEventFilter(this);
    makeConnections();
}

WgtPlayBack::~WgtPlayBack()
{
    // The event-list players outlive this dialog; left bound to its cell they would draw into a freed window.
    m_core->attachEventListZrWindow(nullptr);
    m_core->attachEventListWindow(nullptr);
}

void WgtPlayBack::buildForm()
{
    setObjectName(QStringLiteral("WgtPlayBack"));
    setWindowTitle(QStringLiteral("WgtPlayBack"));
    resize(974, 696);
    setStyleSheet(QLatin1String(kStyle));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_wgtTitle = new QWidget(this);
    m_wgtTitle->setObjectName(QStringLiteral("wgtTitle"));
    m_wgtTitle->setAttribute(Qt::WA_StyledBackground);
    m_wgtTitle->setFixedHeight(56);
    auto* titleRow = new QHBoxLayout(m_wgtTitle);
    titleRow->setSpacing(6);
    titleRow->setContentsMargins(11, 11, 11, 11);
    auto* labelTitle = new QLabel(m_wgtTitle);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labTypeIcon = new QLabel(m_wgtTitle);
    m_labTypeIcon->setObjectName(QStringLiteral("labTypeIcon"));
    m_labTypeIcon->setFixedSize(24, 24);
    m_labDeviceName = new QLabel(m_wgtTitle);
    m_labDeviceName->setObjectName(QStringLiteral("labDeviceName"));
    // Plain text, so a device name is never read as markup.
    m_labDeviceName->setTextFormat(Qt::PlainText);
    m_pBtnClose = button(m_wgtTitle, "pBtnClose", 24, 24);
    titleRow->addWidget(labelTitle);
    titleRow->addWidget(m_labTypeIcon);
    titleRow->addWidget(m_labDeviceName);
    titleRow->addStretch(1);
    titleRow->addWidget(m_pBtnClose);
    verticalLayout->addWidget(m_wgtTitle);

    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    auto* widgetLayout = new QVBoxLayout(widget);
    widgetLayout->setSpacing(0);
    widgetLayout->setContentsMargins(0, 0, 0, 0);
    m_wgtFullHelper = new WgtFullScreenHelper(widget);
    m_wgtFullHelper->setObjectName(QStringLiteral("wgtFullHelper"));
    m_wgtFullHelper->setAttribute(Qt::WA_StyledBackground);
    auto* gridLayout2 = new QGridLayout(m_wgtFullHelper);
    gridLayout2->setHorizontalSpacing(0);
    gridLayout2->setContentsMargins(0, 0, 0, 0);
    m_layout = new QGridLayout();
    m_layout->setSpacing(6);
    gridLayout2->addLayout(m_layout, 0, 0);
    widgetLayout->addWidget(m_wgtFullHelper);
    // Only the video area gets stretch; title, progress bar and bottom row have fixed heights, so
    // resizing the dialog grows the video alone.
    verticalLayout->addWidget(widget, 1);

    m_timeBar = new QVideoTimeBar(this);
    m_timeBar->setObjectName(QStringLiteral("timeBar"));
    m_timeBar->setFixedHeight(6);
    verticalLayout->addWidget(m_timeBar);

    m_wgtBottom = new QWidget(this);
    m_wgtBottom->setObjectName(QStringLiteral("wgtBottom"));
    m_wgtBottom->setAttribute(Qt::WA_StyledBackground);
    m_wgtBottom->setFixedHeight(68);
    auto* bottomRow = new QHBoxLayout(m_wgtBottom);
    bottomRow->setSpacing(10);
    bottomRow->setContentsMargins(28, 0, 28, 0);
    m_pBtnVideoStatus = button(m_wgtBottom, "pBtnVideoStatus", 32, 32);
    // The placeholder is replaced by the constructor's first updateTimeLabel call.
    m_labelTimeProgress = new QLabel(QStringLiteral("TextLabel"), m_wgtBottom);
    m_labelTimeProgress->setObjectName(QStringLiteral("labelTimeProgress"));
    auto* wgtVolume = new QWidget(m_wgtBottom);
    wgtVolume->setObjectName(QStringLiteral("wgtVolume"));
    auto* volumeRow = new QHBoxLayout(wgtVolume);
    volumeRow->setSpacing(6);
    volumeRow->setContentsMargins(11, 11, 11, 11);
    volumeRow->addStretch(1);
    m_pBtnVolume = button(wgtVolume, "pBtnVolume", 24, 24);
    m_sliderVolume = new QSlider(Qt::Horizontal, wgtVolume);
    m_sliderVolume->setObjectName(QStringLiteral("sliderVolume"));
    m_sliderVolume->setFixedWidth(120);
    volumeRow->addWidget(m_pBtnVolume);
    volumeRow->addWidget(m_sliderVolume);
    m_pBtnChgResolution = button(m_wgtBottom, "pBtnChgResolution", 50, 24);
    m_pBtnChgResolution->setText(tr("HD"));
    m_pBtnChgSpeed = button(m_wgtBottom, "pBtnChgSpeed", 50, 24);
    m_pBtnChgSpeed->setText(QStringLiteral("1x"));
    m_pBtnFull = button(m_wgtBottom, "pBtnFull", 32, 32);
    bottomRow->addWidget(m_pBtnVideoStatus);
    bottomRow->addWidget(m_labelTimeProgress);
    bottomRow->addStretch(1);
    bottomRow->addWidget(wgtVolume);
    bottomRow->addWidget(m_pBtnChgResolution);
    bottomRow->addWidget(m_pBtnChgSpeed);
    bottomRow->addWidget(m_pBtnFull);
    verticalLayout->addWidget(m_wgtBottom);
}

void WgtPlayBack::makeConnections()
{
    CSignalCtrlMsg& hub = CSignalCtrlMsg::Instance();
    connect(m_pBtnClose, &QPushButton::clicked, this, &WgtPlayBack::on_pBtnClose_clicked);
    connect(m_pBtnVideoStatus, &QPushButton::clicked, this, &WgtPlayBack::on_pBtnVideoStatus_clicked);
    connect(m_pBtnVolume, &QPushButton::clicked, this, &WgtPlayBack::on_pBtnVolume_clicked);
    connect(m_pBtnFull, &QPushButton::clicked, this, &WgtPlayBack::on_pBtnFull_clicked);
    connect(m_pBtnChgSpeed, &QPushButton::clicked, this, &WgtPlayBack::on_pBtnChgSpeed_clicked);
    connect(m_pBtnChgResolution, &QPushButton::clicked, this, &WgtPlayBack::on_pBtnChgResolution_clicked);
    // Logging out closes the dialog as the close button does, stopping both players.
    connect(&hub, &CSignalCtrlMsg::signalLogout, this, &WgtPlayBack::on_pBtnClose_clicked);
    connect(this, &WgtPlayBack::signalHidden, this, &WgtPlayBack::onHidden);
    connect(&hub, &CSignalCtrlMsg::signalDeviceStatusChanged, this, &WgtPlayBack::onDeviceStatusChanged);
    // The chosen speed is kept in m_speedIndex so that resuming from pause applies it again.
    connect(m_speedPopup->content(), &WgtSelectVideoSpeed::signalSwitchVideoSpeed, this, [this](VIDEO_SPEED speed) {
        m_pBtnChgSpeed->setText(GlobalObj::instance().GetSpeedText(speed));
        m_speedIndex = speed;
        Base::CSingleton<VnCore>::Instance().slotChangeEventVideoSpeed(speed);
    });
    // Only the event-list window's own time: the hub's plain time signal
    // carries every player's time.
    connect(&hub, &CSignalCtrlMsg::signalWindowPlayTime, this, [this](int window, VnInt64 time) {
        if (window == VnCore::kEventListWindow)
            onPlayTime(time);
    });
    // Any slider move also unmutes; see slotSetVolume.
    connect(m_sliderVolume, &QSlider::valueChanged, this, &WgtPlayBack::slotSetVolume);
    connect(&hub, &CSignalCtrlMsg::signalNotifyControlSetPlayBackVolumn, this,
        &WgtPlayBack::slotOnPlayCompleteSetDefaultVolume);
    connect(m_wgtFullHelper, &WgtFullScreenHelper::signal_changeToFullScreen, this, &WgtPlayBack::onFullScreenChanged);
    // The progress bar's time change replays the clip from that time through slotVideoSeek.
    connect(m_timeBar, &QVideoTimeBar::signalCurrentPlaryTimeChange, this, &WgtPlayBack::slotVideoSeek);
}

void WgtPlayBack::setStatus(QPushButton* button, const char* status)
{
    button->setProperty("status", QLatin1String(status));
    // A changed property is seen by the style sheet only after a re-polish.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

QString WgtPlayBack::status(const QPushButton* button)
{
    return button->property("status").toString();
}

void WgtPlayBack::setDeviceName(const QString& name)
{
    m_labDeviceName->setText(name);
}

void WgtPlayBack::setDeviceId(QString deviceId)
{
    // An empty id means the core's selected device.
    if (deviceId.isEmpty())
        deviceId = m_core->getSelectedDeviceId();
    // Counted in UTF-8 bytes, not characters: 30 characters of three bytes each make 90 bytes and
    // are refused.
    if (deviceId.toUtf8().size() >= kDeviceIdField) {
        // The id comes from a web page; the provider's record cannot hold it.
        VN_LOG_ERROR(kTag, "refusing a device id of {} bytes", deviceId.toUtf8().size());
        m_deviceId.clear();
        // -1 makes clipPlayer return none and makes playFrom and slotVideoSeek do nothing.
        m_factoryType = -1;
        m_cell->bindVideoMgr(nullptr, nullptr);
        return;
    }
    m_deviceId = deviceId;
    m_factoryType = m_core->factoryType(deviceId);
    // Type 0 binds the cell to the plain event-list player and type 3 to the Zr one; any other
    // type leaves the earlier binding. The status connection below is unique, so setting a second
    // clip of the same kind does not run onPlayerStatus twice.
    if (m_factoryType == 0)
        m_cell->bindVideoMgr(m_core->eventListPlayer(), nullptr);
    else if (m_factoryType == 3)
        m_cell->bindVideoMgr(nullptr, m_core->eventListZrPlayer());
    // Here rather than at construction: the media core makes its players after the windows.
    if (VideoMgrBase* player = clipPlayer())
        connect(
            player, &VideoMgrBase::signal_PlayStatusChanged, this, &WgtPlayBack::onPlayerStatus, Qt::UniqueConnection);
}

VideoMgrBase* WgtPlayBack::clipPlayer() const
{
    if (m_factoryType == 0)
        return m_core->eventListPlayer();
    if (m_factoryType == 3)
        return m_core->eventListZrPlayer();
    return nullptr;
}

void WgtPlayBack::setPlayTime(const QString& startTimeStr, const QString& endTimeStr)
{
    // Start 10:00:00 and end 10:02:00 give 120 s and the label 00:00:00 / 00:02:00.
    m_start = QDateTime::fromString(startTimeStr, kTimeFormat);
    m_end = QDateTime::fromString(endTimeStr, kTimeFormat);
    m_startValid = m_start.isValid();
    if (!m_startValid) {
        // Without a start there is no clip to ask for.
        VN_LOG_ERROR(kTag, "refusing an unreadable start time");
        // Zero of zero seconds puts the play button in its replay state and leaves the bar's
        // current time alone.
        m_timeBar->setTimeRange(m_start, m_start);
        m_startMs = m_endMs = 0;
        updateTimeLabel(0, 0);
        return;
    }
    m_timeBar->setTimeRange(m_start, m_end);
    m_startMs = m_start.toMSecsSinceEpoch();
    // An unreadable end leaves m_endMs 0 and d 0, so the block below replaces both.
    m_endMs = m_end.isValid() ? m_end.toMSecsSinceEpoch() : 0;
    qint64 d = m_end.isValid() ? m_start.secsTo(m_end) : 0;
    if (d == 0 || endTimeStr.isEmpty()) {
        m_end = m_start.addSecs(kDefaultClipSecs);
        m_endMs = m_end.toMSecsSinceEpoch();
        d = kDefaultClipSecs;
        m_timeBar->setTimeRange(m_start, m_end);
    }
    // This call stores d as m_totalSecs, which seeks and played-time reports measure against.
    updateTimeLabel(0, int(d));
}

void WgtPlayBack::setAlarmType(int alarmType)
{
    // Any other type shows no icon, not the one of the clip before.
    if (alarmType == 1)
        m_labTypeIcon->setStyleSheet(QStringLiteral("background-image:url(:/Oravin/Assets/Image/alarm_motion.png)"));
    else if (alarmType == 2)
        m_labTypeIcon->setStyleSheet(QStringLiteral("background-image:url(:/Oravin/Assets/Image/alarm_sound.png)"));
    else
        m_labTypeIcon->setStyleSheet(QString());
}

// The slider is set first: a change of value runs slotSetVolume, which sets the volume button to
// open, and the close set after it is what stays.
void WgtPlayBack::resetControls()
{
    m_sliderVolume->setValue(0);
    setStatus(m_pBtnVolume, "close");
    setStatus(m_pBtnVideoStatus, "play");
}

void WgtPlayBack::StartPlay()
{
    // Nothing plays until setPlayTime has read a valid start.
    if (!m_startValid)
        return;
    playFrom(m_startMs);
}

void WgtPlayBack::playFrom(qint64 startMs)
{
    // Both players are stopped whichever kind plays next, as the clip before may have used the
    // other kind.
    if (m_factoryType == 0) {
        m_core->stopEventListVideo();
        m_core->stopEventListZrVideo();
        m_core->AttachEventListDevice(m_deviceId, startMs, m_endMs);
        VN_LOG_INFO(kTag, "$$##Player Index:-2,AttachEventListDevice");
    } else if (m_factoryType == 3) {
        m_core->stopEventListVideo();
        m_core->stopEventListZrVideo();
        m_core->AttachZrEventListDevice(m_deviceId, startMs, m_endMs, m_cloudUrl);
        m_core->slotChangeVolumeEventList(0);
    }
}

void WgtPlayBack::slotVideoSeek(QDateTime time)
{
    // Seeks need a readable start and a device kind that playFrom can play.
    if (!m_startValid || (m_factoryType != 0 && m_factoryType != 3))
        return;
    // The last second is kept, so that a seek to the very end still shows a picture before the end.
    const qint64 at = std::clamp(time.toMSecsSinceEpoch(), m_startMs, std::max(m_startMs, m_endMs - 1000));
    VN_LOG_INFO(kTag, "$$##Player Index:-2,slotVideoSeek {}", at);
    playFrom(at);
    updateTimeLabel(int((at - m_startMs) / 1000), m_totalSecs);
    // A seek restarts playback, so the button shows play even when it was at pause or replay.
    setStatus(m_pBtnVideoStatus, "play");
}

void WgtPlayBack::on_pBtnNext_clicked()
{
}

void WgtPlayBack::pausePlay()
{
    m_core->pausePlay(m_factoryType);
}

void WgtPlayBack::resumePlay()
{
    m_core->resumePlay(m_factoryType);
}

void WgtPlayBack::setControlsEnabled(bool enabled)
{
    m_pBtnVideoStatus->setEnabled(enabled);
    m_pBtnVolume->setEnabled(enabled);
    m_sliderVolume->setEnabled(enabled);
    m_pBtnFull->setEnabled(enabled);
}

void WgtPlayBack::updateTimeLabel(int secs, int totalSecs)
{
    // Out-of-range values change nothing, m_totalSecs included.
    if (secs > totalSecs || secs < 0)
        return;
    // Reaching the total is what ends a clip in this dialog: the button turns to replay.
    if (secs == totalSecs)
        showReplayState();
    // 3725 s reads 01:02:05.
    m_labelTimeProgress->setText(QString::asprintf("%02d:%02d:%02d / %02d:%02d:%02d", secs / 3600, (secs % 3600) / 60,
        secs % 60, totalSecs / 3600, (totalSecs % 3600) / 60, totalSecs % 60));
    m_totalSecs = totalSecs;
    // A total of zero leaves the progress bar where it was.
    if (totalSecs != 0)
        m_timeBar->setCurrentTime(m_start.addSecs(secs));
}

void WgtPlayBack::showReplayState()
{
    // The speed button and chooser go back to normal along with the replay icon.
    setStatus(m_pBtnVideoStatus, "replay");
    m_pBtnChgSpeed->setText(GlobalObj::instance().GetSpeedText(VIDEO_SPEED_NORMAL));
    m_speedPopup->content()->SetVideoSpeed(VIDEO_SPEED_NORMAL);
}

void WgtPlayBack::onPlayTime(VnInt64 timeMs)
{
    // Reports the player queued before its end arrive after it: the ended clip stays ended.
    if (status(m_pBtnVideoStatus) == QLatin1String("replay"))
        return;
    // Whole seconds since the clip start, truncated: in a 120 s clip a report 119.5 s in gives 119
    // and only moves the label, while one 120 s in ends the clip.
    const int elapsed = int(m_start.secsTo(QDateTime::fromMSecsSinceEpoch(timeMs)));
    if (elapsed < m_totalSecs) {
        updateTimeLabel(elapsed, m_totalSecs);
        // Played time while the waiting page still shows: the picture is coming.
        if (elapsed > 0 && !m_cell->isWaitingHidden())
            emit signalPlayStart();
        return;
    }
    // A report past the end ends the clip as one at the end does.
    updateTimeLabel(m_totalSecs, m_totalSecs);
    // For type 3 the player is also stopped and closed once its clip ends here.
    if (m_factoryType == 3) {
        m_core->stopEventListZrVideo();
        m_core->closeEventListZrVideo();
    }
}

void WgtPlayBack::onPlayerStatus(PLAY_STATUS_E status, QVariant)
{
    // Either player's end, also one before the alarm's end time (a clip shorter than the alarm).
    if (status == PLAY_STATUS_FINISHED && sender() == clipPlayer())
        updateTimeLabel(m_totalSecs, m_totalSecs);
}

void WgtPlayBack::on_pBtnVideoStatus_clicked()
{
    // Play pauses; pause resumes and applies the chosen speed again; replay or any other status
    // starts the clip over from its start.
    const QString current = status(m_pBtnVideoStatus);
    if (current == QLatin1String("play")) {
        pausePlay();
        setStatus(m_pBtnVideoStatus, "pause");
    } else if (current == QLatin1String("pause")) {
        resumePlay();
        m_core->changeVideoSpeed(m_speedIndex);
        setStatus(m_pBtnVideoStatus, "play");
    } else {
        StartPlay();
        if (status(m_pBtnVolume) == QLatin1String("open"))
            setStatus(m_pBtnVolume, "close");
        setStatus(m_pBtnVideoStatus, "play");
    }
}

void WgtPlayBack::slotSetVolume(int nVolume)
{
    // Any volume change unmutes the event-list window and is remembered for a later unmute.
    if (status(m_pBtnVolume) == QLatin1String("close"))
        setStatus(m_pBtnVolume, "open");
    m_core->slotMuteStateChange(VnCore::kEventListWindow, false);
    m_core->slotChangeVolumeEventList(nVolume);
    m_lastVolume = nVolume;
}

void WgtPlayBack::on_pBtnVolume_clicked()
{
    // Unmuting restores the last slider volume; muting only sets the mute state.
    if (status(m_pBtnVolume) == QLatin1String("close")) {
        setStatus(m_pBtnVolume, "open");
        m_core->slotMuteStateChange(VnCore::kEventListWindow, false);
        m_core->slotChangeVolumeEventList(m_lastVolume);
    } else {
        setStatus(m_pBtnVolume, "close");
        m_core->slotMuteStateChange(VnCore::kEventListWindow, true);
    }
}

void WgtPlayBack::slotOnPlayCompleteSetDefaultVolume()
{
    if (m_core->homeMenuId() == 2)
        m_core->slotChangeVolumeEventList(0);
}

void WgtPlayBack::on_pBtnFull_clicked()
{
    // The dialog hides while the helper is in full screen; onFullScreenChanged shows it again.
    m_wgtFullHelper->switchFullScreen();
    m_wgtTitle->hide();
    m_wgtBottom->hide();
    hide();
}

void WgtPlayBack::onFullScreenChanged(bool fullScreen)
{
    if (fullScreen)
        return;
    // Coming back shows the dialog again; that show must not restart the clip.
    m_backFromFullScreen = true;
    m_wgtTitle->show();
    m_wgtBottom->show();
    // This show raises showEvent, which clears the flag and skips StartPlay.
    showNormal();
}

void WgtPlayBack::on_pBtnChgSpeed_clicked()
{
    showPopupAbove(m_speedPopup, m_pBtnChgSpeed);
}

void WgtPlayBack::on_pBtnChgResolution_clicked()
{
    showPopupAbove(m_qualityPopup, m_pBtnChgResolution);
}

void WgtPlayBack::showPopupAbove(QWidget* popup, QPushButton* button)
{
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    // Centred over the button, 31 px above it: a 110 px pop-up over a 50 px button starts 30 px
    // left of the button.
    popup->move(corner.x() - (popup->width() - button->width()) / 2, corner.y() - popup->height() - 31);
    popup->show();
}

void WgtPlayBack::onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E deviceStatus)
{
    // Only changes for the current device count, and only while the dialog shows.
    if (deviceId.isEmpty() || deviceId != m_deviceId || !isVisible())
        return;
    if (deviceStatus == ZR_DEV_STATUS_OFFLINE || deviceStatus == ZR_DEV_STATUS_ONLINE
        || deviceStatus == ZR_DEV_STATUS_OTHER || deviceStatus == ZR_DEV_STATUS_SWITCHED_OFF)
        return;
    // Any other status empties the bar and label, which also turns the play button to replay, and
    // disables the controls until stopPlayers enables them again.
    const QDateTime now = QDateTime::currentDateTime();
    m_timeBar->setTimeRange(now, now);
    m_timeBar->update();
    updateTimeLabel(0, 0);
    setControlsEnabled(false);
}

void WgtPlayBack::stopPlayers()
{
    // Controls disabled by a device status change are enabled again for the next clip.
    setControlsEnabled(true);
    m_core->stopEventListVideo();
    m_core->stopEventListZrVideo();
}

void WgtPlayBack::on_pBtnClose_clicked()
{
    stopPlayers();
    VN_LOG_INFO(kTag, "$$##Player Index:-2,on_pBtnClose_clicked");
    // This close is not spontaneous, so closeEvent passes it on to the base dialog.
    close();
}

void WgtPlayBack::onHidden()
{
    stopPlayers();
    VN_LOG_INFO(kTag, "$$##Player Index:-2,onHidden");
    // Hides rather than closes; the dialog stays ready for the next clip.
    hide();
}

void WgtPlayBack::showEvent(QShowEvent* event)
{
    QBaseDialog::showEvent(event);
    // Every show: another pop-up player may have taken the shared event-list players meanwhile.
    m_core->attachEventListZrWindow(m_cell->zrVideoWinId());
    m_core->attachEventListWindow(m_cell->videoWinId());
    if (m_backFromFullScreen) {
        m_backFromFullScreen = false;
        return;
    }
    StartPlay();
}

void WgtPlayBack::closeEvent(QCloseEvent* event)
{
    // A close from the window system is turned into a hide through signalHidden, which stops both
    // players.
    if (event->spontaneous()) {
        event->ignore();
        emit signalHidden();
        return;
    }
    QBaseDialog::closeEvent(event);
}

bool WgtPlayBack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wgtTitle)
        dragTitle(event);
    // Title events are watched, not consumed: the base filter still sees them.
    return QBaseDialog::eventFilter(watched, event);
}

void WgtPlayBack::dragTitle(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            // Both positions are relative to the title bar, so their difference is how far the
            // pointer moved.
            m_pressPoint = mouse->pos();
            m_dragging = true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint target = pos() + mouse->pos() - m_pressPoint;
            const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
            // The dialog stays partly on the primary screen: at least 200 px of its width right of
            // the left edge, no more than 50 px above the top, and at least 100 px inside the
            // right and bottom edges. At width 974, x may go down to -774. A move outside these
            // limits is skipped, not clamped.
            if (target.x() >= 200 - width() && target.y() >= -50 && target.x() <= screen.width() - 100
                && target.y() <= screen.height() - 100)
                move(target);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            m_dragging = false;
        break;
    default:
        break;
    }
}
