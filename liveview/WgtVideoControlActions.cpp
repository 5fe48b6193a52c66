// What the control bar's buttons do: calls into the media core for the
// selected window (live page) or the playback window (playback page), and the
// buttons brought into line with the core's reports.
#include "WgtVideoControl.h"

#include "WgtPtz.h"
#include "WgtSelectTimeLine.h"
#include "WgtVideoControlForm.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "foundation/ZREventName.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/VnPlaybackVideoMgr.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/GlobalObj.h"
#include "uikit/WgtPopup.h"
#include "uikit/ZRToastDlg.h"
#include "videocell/WgtSelectVideoQuality.h"
#include "videocell/WgtSelectVideoSpeed.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// Compared with the home menu id to tell the live page from the playback page.
constexpr int kLivePage = 0;
constexpr int kPlaybackPage = 1;
// The volume an unmute restores, on the slider's 0 to 100 scale.
constexpr int kUnmutedVolume = 50;
constexpr int kShadowMargin = 5;
// The pixels left between a popup and the button it sits above (kPopupGap), and between the PTZ
// pad and the bar (kPtzGap).
constexpr int kPopupGap = 31;
constexpr int kPtzGap = 21;

// Short ways to the process-wide singletons this file uses; each call asks Instance() again rather
// than keeping a reference.
VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

int currentMenu()
{
    return Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId;
}

void recordUsage(const QString& eventId)
{
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(eventId);
}

const ZREventName& events()
{
    return ZREventName::getInstance();
}

// The slider and the mute button are enabled and disabled as one, so neither can change the sound
// while the other is locked.
void setVolumeControlsEnabled(WgtVideoControlForm& ui, bool enabled)
{
    ui.sld_Vol->setEnabled(enabled);
    ui.pBtn_Vol->setEnabled(enabled);
}

} // namespace

// Wires the bar's buttons to the actions, and the hub's reports to the slots that bring the
// buttons into line with them. It reads ui, so the form must be built first. pBtn_Vol is
// checkable, so its clicked signal hands its new checked state to slotHandlingPopWindowMuteChanged
// as isMute.
void WgtVideoControl::initActions()
{
    connect(ui->pBtn_Zoom, &QPushButton::clicked, this, &WgtVideoControl::slotShowFullScreen);
    connect(ui->sld_Vol, &QSlider::valueChanged, this, &WgtVideoControl::slotVolumeChange);
    connect(ui->pBtn_Speed, &QPushButton::clicked, this, &WgtVideoControl::slotShowWgtSelectVideoSpeed);
    connect(ui->pBtn_Quality, &QPushButton::clicked, this, &WgtVideoControl::slotShowWgtSelectVideoQuality);
    connect(ui->pBtn_Ptz, &QPushButton::clicked, this, &WgtVideoControl::slotShowWgtPtz);
    connect(ui->pBtn_Record, &QPushButton::clicked, this, &WgtVideoControl::slotRecord);
    connect(ui->pBtn_ScreenShot, &QPushButton::clicked, this, &WgtVideoControl::slotScreenShotSnap);
    connect(ui->pBtn_Talk, &QPushButton::clicked, this, &WgtVideoControl::slotTalk);
    connect(ui->m_btnLive, &QPushButton::clicked, this, &WgtVideoControl::slotStopAll);
    connect(ui->pBtn_SwitchTimeLine, &QPushButton::clicked, this, &WgtVideoControl::slotShowWgtSelectTimeLine);
    connect(ui->m_btnPlayBack, &QPushButton::clicked, this, &WgtVideoControl::slotPause);
    connect(ui->pBtn_Download, &QPushButton::clicked, this, &WgtVideoControl::slotDownloadVideo);
    connect(ui->pBtn_Vol, &QPushButton::clicked, this, &WgtVideoControl::slotHandlingPopWindowMuteChanged);

    CSignalCtrlMsg& h = hub();
    connect(&h, &CSignalCtrlMsg::signalRecordStatusChange, this, &WgtVideoControl::slotRecordStatusChange);
    connect(&h, &CSignalCtrlMsg::signalTalkStatusChange, this, &WgtVideoControl::slotTalkStatusChange);
    connect(&h, &CSignalCtrlMsg::signalUIMuteChange, this, &WgtVideoControl::slotMuteIconChange);
    connect(&h, &CSignalCtrlMsg::signalVoiceButtonMuteChange, this, &WgtVideoControl::slotHandlingPopWindowMuteChanged);
    connect(&h, &CSignalCtrlMsg::signalNotifyControlSetPlayBackVolumn, this,
        &WgtVideoControl::slotOnPlayCompleteSetDefaultVolume);
    // Each move of the timeline time shows the pause button in its playing state again.
    connect(&h, &CSignalCtrlMsg::signal_zr_UIChangeTimelineTime, this, &WgtVideoControl::resetPauseButton);
    connect(&h, &CSignalCtrlMsg::signalPlaybackUISetMute, this, &WgtVideoControl::slotSetMuteIcon);
}

// Stops every window at once, on any page, and records the usage event.
void WgtVideoControl::slotStopAll()
{
    core().StopAll();
    recordUsage(events().pcpersonal_live_stop);
}

// The button is checkable and Qt has already toggled it when clicked fires, so unchecked now means
// playing. For example, a press during play checks the button, so play is false and the label
// becomes Replay. Only on the playback page is the timeline told, and it is told before the core.
void WgtVideoControl::slotPause()
{
    const bool play = !ui->m_btnPlayBack->isChecked();
    const int menu = currentMenu();
    if (menu == kPlaybackPage)
        emit hub().signalChangeTimeLineGetConnect(play);
    if (menu == kLivePage || menu == kPlaybackPage)
        core().shotPlayStateChangePlayBack(play);
    const QString text = play ? tr("Pause") : tr("Replay");
    ui->m_btnPlayBack->setToolTip(text);
    ui->m_btnPlayBack->setText(text);
}

// Unchecked with the text Pause is the playing state, the same pairing slotPause uses.
void WgtVideoControl::resetPauseButton()
{
    ui->m_btnPlayBack->setChecked(false);
    ui->m_btnPlayBack->setToolTip(tr("Pause"));
    ui->m_btnPlayBack->setText(tr("Pause"));
}

// Under any other menu no shot is taken.
void WgtVideoControl::slotScreenShotSnap()
{
    const int menu = currentMenu();
    if (menu == kLivePage)
        core().slotScreenShot();
    else if (menu == kPlaybackPage)
        core().slotScreenShotPlayBack();
}

// Toggles from the recorded flag rather than from the button: the playback page reads the global
// live info, and any other page reads the selected window's info.
void WgtVideoControl::slotRecord()
{
    const int menu = currentMenu();
    bool recording = false;
    // On the playback page the speed first goes back to normal: the popup's choice, the label and
    // the core's speed are reset, the volume controls are enabled again, and the speed button is
    // hidden.
    if (menu == kPlaybackPage) {
        // A recording is made at normal speed.
        if (mSpeedPopup)
            mSpeedPopup->content()->SetVideoSpeed(VIDEO_SPEED_NORMAL);
        ui->pBtn_Speed->setText(GlobalObj::instance().GetSpeedText(VIDEO_SPEED_NORMAL));
        setVolumeControlsEnabled(*ui, true);
        ui->pBtn_Speed->hide();
        core().slotChangeVideoSpeedPlayBack(VIDEO_SPEED_NORMAL);
        recording = GetGlobalLiveInfo().recording;
    } else {
        recording = GetVideoLiveInfo(core().getSelectedWindow())->recording;
    }
    const bool start = !recording;
    // The button is checked ahead of the core's report, and slotRecordStatusChange sets it again
    // from that report.
    ui->pBtn_Record->setChecked(start);
    int answer = 0;
    if (menu == kLivePage)
        answer = core().ScreenRecord(start);
    else if (menu == kPlaybackPage)
        answer = core().ScreenRecordPlayBack(start);
    // The core refuses a second recording without a report; nothing records, so the button says so.
    if (start && answer != 0) {
        ui->pBtn_Record->setChecked(false);
        CommonUIProxy::showFailTip(tr("There is still a device in record status"), this);
    }
}

// A start with status 0 checks the button; a start with any other status, or any stop, unchecks
// it.
void WgtVideoControl::slotRecordStatusChange(bool aStart, VnStatus aStatus, QString)
{
    // A stop ends the recording even when its file could not be kept; the video area tells the failure.
    ui->pBtn_Record->setChecked(aStart && aStatus == 0);
}

// The press has already toggled the checkable button. When the selected device does not report
// talk support, showTalk puts the check back to match mTalkIdleFlag and nothing is sent.
void WgtVideoControl::slotTalk()
{
    const CameraInfo info = GetCameraInfo(core().getSelectedDeviceId());
    if (!info.supportsTalk) {
        ZRToastDlg::showToast(tr("Device information is not loaded yet, please try again later..."), nullptr, 2);
        showTalk(!mTalkIdleFlag);
        return;
    }
    // The button shows the selected cell's call: a press ends it, or starts one there.
    if (mTalkIdleFlag) {
        // The flag flips at once, so the next press hangs up; slotTalkStatusChange then corrects
        // it from the core's report.
        mTalkIdleFlag = false;
        recordUsage(events().pcpersonal_live_talk);
        core().slotCall(true);
    } else {
        mTalkIdleFlag = true;
        core().slotCall(false);
    }
}

// Start with status 0 shows talking; a failed start shows silent; stop with status 0 shows silent;
// a failed stop still shows talking.
void WgtVideoControl::slotTalkStatusChange(VnBoolean aStart, VnStatus aStatus)
{
    // A failed start leaves the cell silent and a failed hang-up leaves it talking.
    showTalk(aStart != 0 ? aStatus == 0 : aStatus != 0);
}

void WgtVideoControl::showTalk(bool talking)
{
    // Keeps the check and mTalkIdleFlag in step, so slotTalk's next press matches what the button
    // shows.
    ui->pBtn_Talk->setChecked(talking);
    mTalkIdleFlag = !talking;
}

// A checked button draws the mute picture in the style sheet; the tool tip names what the next
// press does.
void WgtVideoControl::showMuted(bool muted)
{
    ui->pBtn_Vol->setChecked(muted);
    ui->pBtn_Vol->setToolTip(muted ? tr("Turn on the sound") : tr("Turn off the sound"));
}

// Shows the volume on the slider and the mute button, with 0 shown as muted, then sends it to the
// core for the playback page or otherwise for live.
void WgtVideoControl::setVolume(int volume)
{
    // The value is shown, not changed by the user: no second send and no event.
    {
        const QSignalBlocker quiet(ui->sld_Vol);
        ui->sld_Vol->setValue(volume);
    }
    showMuted(volume == 0);
    if (currentMenu() == kPlaybackPage)
        core().slotChangeVolumePlayBack(volume);
    else
        core().slotChangeVolume(volume);
}

// Runs on each slider move that is not blocked. Only when the slider's enable_slot property is
// true is the value sent and counted (and on live stored for the selected window), and a muted
// button shown unmuted. Whatever the property, a value of 0 then clicks the mute button, which
// toggles it and goes through slotHandlingPopWindowMuteChanged. For example, dragging to 0 with
// the button unchecked checks it, so isMute is true and 0 is set and stored.
void WgtVideoControl::slotVolumeChange()
{
    if (ui->sld_Vol->property("enable_slot").toBool()) {
        const int volume = ui->sld_Vol->value();
        const int menu = currentMenu();
        if (menu == kLivePage) {
            SetVideoLiveVolume(core().getSelectedWindow(), volume);
            core().slotChangeVolume(volume);
            recordUsage(events().pcpersonal_live_volume);
        } else if (menu == kPlaybackPage) {
            core().slotChangeVolumePlayBack(volume);
            recordUsage(events().pcpersonal_replay_volume);
        }
        if (ui->pBtn_Vol->isChecked()) {
            showMuted(false);
            emit hub().signalNotifyPopVideoTip(false);
        }
    }
    if (ui->sld_Vol->value() == 0)
        ui->pBtn_Vol->click();
}

// Sets 0 for a mute or kUnmutedVolume for an unmute, then stores it where the page keeps it: the
// global live volume on playback, the selected window's volume on live. Only a mute is counted as
// a usage event.
void WgtVideoControl::slotHandlingPopWindowMuteChanged(bool isMute)
{
    const int volume = isMute ? 0 : kUnmutedVolume;
    setVolume(volume);
    const int menu = currentMenu();
    if (menu == kPlaybackPage)
        SetGlobalLiveVolume(volume);
    else if (menu == kLivePage)
        SetVideoLiveVolume(core().getSelectedWindow(), volume);
    if (!isMute)
        return;
    if (menu == kPlaybackPage)
        recordUsage(events().pcpersonal_replay_mute);
    else if (menu == kLivePage)
        recordUsage(events().pcpersonal_live_mute);
}

void WgtVideoControl::slotMuteIconChange(VnBoolean aMute)
{
    showMuted(aMute != 0);
}

// Shows muted and raises the video tip only when the button was not already muted. The volume
// itself is not changed here.
void WgtVideoControl::slotSetMuteIcon()
{
    if (ui->pBtn_Vol->isChecked())
        return;
    showMuted(true);
    emit hub().signalNotifyPopVideoTip(true);
}

// When a play completes on playback, while it plays, the core gets 0 or kUnmutedVolume according
// to the mute button. On live, the selected window's stored volume is shown and sent again, if
// that window plays.
void WgtVideoControl::slotOnPlayCompleteSetDefaultVolume()
{
    const int menu = currentMenu();
    if (menu == kPlaybackPage) {
        if (GetGlobalLiveInfo().playStatus == PLAY_STATUS_PLAYING)
            core().slotChangeVolumePlayBack(ui->pBtn_Vol->isChecked() ? 0 : kUnmutedVolume);
    } else if (menu == kLivePage) {
        const VideoLiveInfoPtr info = GetVideoLiveInfo(core().getSelectedWindow());
        if (info->playing)
            setVolume(info->volume);
    }
}

void WgtVideoControl::slotShowFullScreen()
{
    emit signalShowFullScreen();
    const int menu = currentMenu();
    if (menu == kLivePage)
        recordUsage(events().pcpersonal_live_full_screen);
    else if (menu == kPlaybackPage)
        recordUsage(events().pcpersonal_replay_full_screen);
}

// For example, a 40 px wide button at global (400, 900) and a 120 by 80 popup give (400 - 40, 900
// - 80 - 31) = (360, 789).
void WgtVideoControl::placePopup(QWidget* popup, QWidget* button)
{
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    popup->move(corner.x() - (popup->width() - button->width()) / 2, corner.y() - popup->height() - kPopupGap);
    popup->show();
}

void WgtVideoControl::slotShowWgtSelectVideoSpeed()
{
    // Built and connected on the first press and kept for later ones, so the connection is made
    // only once.
    if (!mSpeedPopup) {
        mSpeedPopup = new WgtPopup<WgtSelectVideoSpeed>(this, kShadowMargin);
        connect(mSpeedPopup->content(), &WgtSelectVideoSpeed::signalSwitchVideoSpeed, this,
            &WgtVideoControl::onSpeedChosen);
    }
    mSpeedPopup->content()->SetFastestSpeedVisible(1);
    // Resized after the fastest speed is set visible, since that can change the content's size.
    mSpeedPopup->resizeToContent();
    placePopup(mSpeedPopup, ui->pBtn_Speed);
}

void WgtVideoControl::onSpeedChosen(VIDEO_SPEED speed)
{
    // Label, core and usage event follow the choice at once, unlike quality.
    ui->pBtn_Speed->setText(GlobalObj::instance().GetSpeedText(speed));
    core().slotChangeVideoSpeedPlayBack(speed);
    recordUsage(events().pcpersonal_replay_speed_selection);
    // Other speeds play without sound.
    setVolumeControlsEnabled(*ui, speed == VIDEO_SPEED_NORMAL);
}

void WgtVideoControl::slotShowWgtSelectVideoQuality()
{
    if (!mQualityPopup) {
        mQualityPopup = new WgtPopup<WgtSelectVideoQuality>(this, kShadowMargin);
        connect(mQualityPopup->content(), &WgtSelectVideoQuality::signalSwitchVideoQuality, this,
            &WgtVideoControl::onQualityChosen);
    }
    // Each show refreshes the options and preselects the selected device's current quality as the
    // core reports it.
    mQualityPopup->content()->UpdateQualityOptions();
    mQualityPopup->content()->SetVideoQuality(core().videoQualityOf(core().getSelectedDeviceId()));
    mQualityPopup->resizeToContent();
    placePopup(mQualityPopup, ui->pBtn_Quality);
}

void WgtVideoControl::onQualityChosen(ZR_VIDEO_QUALITY_E quality)
{
    // The label follows only the core's report of a change that took effect.
    core().slotChangeVideoQuality(quality);
}

void WgtVideoControl::showCommandFailure(const QString& text)
{
    if (mFailureShown)
        return;
    mFailureShown = true;
    CommonUIProxy::showFailTip(text, this);
    mFailureShown = false;
}

void WgtVideoControl::slotShowWgtSelectTimeLine()
{
    if (!mTimeLinePopup) {
        mTimeLinePopup = new WgtPopup<WgtSelectTimeLine>(this, kShadowMargin);
        connect(
            mTimeLinePopup->content(), &WgtSelectTimeLine::signalTimeLine, this, &WgtVideoControl::onTimeLineChosen);
    }
    // The current choice is read back from the button's text, so the text written in
    // onTimeLineChosen must be one GetPlaybackTypeByText can read.
    mTimeLinePopup->content()->SetTimeLine(
        GlobalObj::instance().GetPlaybackTypeByText(ui->pBtn_SwitchTimeLine->text()));
    placePopup(mTimeLinePopup, ui->pBtn_SwitchTimeLine);
}

void WgtVideoControl::onTimeLineChosen(VIEW_TIMELINE_TYPE_E type)
{
    // The core switches first, then the label changes, then the calendar is told to reset its
    // time.
    core().slotChangeVideoTimeLine(type);
    ui->pBtn_SwitchTimeLine->setText(GlobalObj::instance().GetPlaybackTypeText(type));
    emit signalResetCalanderTime();
}

// Pad changes go straight to VnCore::slotChangePtz. The pad is placed in bar coordinates and
// mapped to global: centred over the bar, with its bottom edge kPtzGap above the bar's top. For
// example, a 1626 px bar and a 200 by 150 pad give (713, -171) before mapping.
void WgtVideoControl::slotShowWgtPtz()
{
    if (!mPtz) {
        mPtz = new WgtPtz(this);
        connect(mPtz, &WgtPtz::signalChangePtz, &core(), &VnCore::slotChangePtz);
    }
    const QPoint place(width() / 2 - mPtz->width() / 2, -mPtz->height() - kPtzGap);
    mPtz->move(mapToGlobal(place));
    mPtz->show();
}

void WgtVideoControl::slotDownloadVideo()
{
    // A press is ignored while the downloading property is set; otherwise the playback manager is
    // called, when there is one.
    if (ui->pBtn_Download->property("downloading").toBool())
        return;
    if (VideoManagerPlus* player = Base::CSingleton<VnPlaybackVideoMgr>::Instance().getVideoManager())
        player->announceRecordFolder(false);
}

void WgtVideoControl::slotDownloadVideoStatusChange(VnBoolean aStart, VnStatus aStatus)
{
    // Failed reports change nothing. Setting the same style sheet again makes Qt apply the
    // downloading rule anew, which it does not do on its own when a property changes.
    if (aStatus != 0)
        return;
    ui->pBtn_Download->setProperty("downloading", aStart == 1);
    ui->pBtn_Download->setStyleSheet(ui->pBtn_Download->styleSheet());
}
