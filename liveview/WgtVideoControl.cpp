#include "WgtVideoControl.h"

#include "ElidedLabel.h"
#include "WgtPtz.h"
#include "WgtSplitScreenMode.h"
#include "WgtVideoControlForm.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "provider/logbase/LogBase.h"
#include "uikit/GlobalObj.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOption>

namespace {

constexpr int kLivePage = 0;
constexpr int kPlaybackPage = 1;

VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

int currentMenu()
{
    return Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId;
}

void enableVolume(WgtVideoControlForm& ui)
{
    ui.sld_Vol->setEnabled(true);
    ui.pBtn_Vol->setEnabled(true);
}

} // namespace

WgtVideoControl::WgtVideoControl(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<WgtVideoControlForm>())
{
    ui->setupUi(this);
    initControlWgt();
    initConnections();
    initActions();
}

WgtVideoControl::~WgtVideoControl() = default;

void WgtVideoControl::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WgtVideoControl::initControlWgt()
{
    ui->m_btnLive->setToolTip(tr("Clear"));
    showQuality(-1);
    ui->m_btnPlayBack->setCheckable(true);
    ui->m_btnPlayBack->setToolTip(tr("Pause"));
    ui->m_btnPlayBack->hide();
    ui->pBtn_Download->setProperty("downloading", false);
    ui->sld_Vol->setProperty("enable_slot", true);
    for (QWidget* widget :
        std::initializer_list<QWidget*> { ui->pBtn_SwitchTimeLine, ui->deviceName, ui->pBtn_ScreenShot, ui->pBtn_Record,
            ui->pBtn_Ptz, ui->pBtn_Talk, ui->pBtn_Download, ui->pBtn_Speed, ui->m_btnFocusZoom })
        widget->hide();
    // Nothing talks after a log-out: the next framed cell tells its own state.
    mTalkWindow = -1;
    showTalk(false);
}

void WgtVideoControl::initConnections()
{
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    connect(&hub, &CSignalCtrlMsg::signal_setDeviceNameLabel, this, &WgtVideoControl::_SetDeviceType);
    // A saved playback recording brings back the speed that recording hid.
    connect(&hub, &CSignalCtrlMsg::signalUIOpenAlreadySaveFile, this, [this] {
        if (currentMenu() == kPlaybackPage)
            ui->pBtn_Speed->show();
    });
    connect(&hub, &CSignalCtrlMsg::signalChangeStopRecordBtn, this, [this] { ui->pBtn_Record->setChecked(false); });
    connect(&hub, &CSignalCtrlMsg::signalGotIdNow, this, &WgtVideoControl::slotVideoInfoChangeJudge);
    connect(&hub, &CSignalCtrlMsg::signalVideoInfoChange, this, &WgtVideoControl::slotVideoInfoChange);
    connect(&hub, &CSignalCtrlMsg::signalUIStopAllEnable, ui->m_btnLive, &QWidget::setEnabled);
    connect(&hub, &CSignalCtrlMsg::signalChangeVideoQuality, this,
        [this](VnBoolean hd) { ui->pBtn_Quality->setText(hd != 0 ? tr("HD") : tr("SD")); });
    // Reported only when the change took effect, and only for the framed camera.
    connect(&hub, &CSignalCtrlMsg::signalVideoQualityChanged, this, &WgtVideoControl::showQuality);
    // Queued: the tip waits in a loop of its own, never inside the pad's mouse handler.
    connect(
        &hub, &CSignalCtrlMsg::signalVideoQualityChangeFailed, this,
        [this] { showCommandFailure(tr("Failed to change the clarity, please try again later")); },
        Qt::QueuedConnection);
    connect(
        &hub, &CSignalCtrlMsg::signalPtzControlFailed, this,
        [this] { showCommandFailure(tr("PTZ control failed, please try again later")); }, Qt::QueuedConnection);
    connect(&hub, &CSignalCtrlMsg::signalRefreshDeviceList, this, [this] { mRefreshingDeviceListFlag = true; });
    connect(&hub, &CSignalCtrlMsg::signalInitControlWgt, this, &WgtVideoControl::initControlWgt);
}

void WgtVideoControl::slotVideoInfoChangeJudge(QString devId)
{
    if (devId == core().getSelectedDeviceId())
        slotVideoInfoChange();
}

void WgtVideoControl::slotVideoInfoChange()
{
    const int menu = currentMenu();
    VN_LOG_INFO("Dud", "##slotVideoInfoChange##enMenuBtnId:{}", menu);
    ui->wgt_SplitScreenMode->setVisible(menu == kLivePage);

    const int window = core().getSelectedWindow();
    int playState = 0;
    int speed = VIDEO_SPEED_NORMAL;
    bool recording = false;
    if (menu == kPlaybackPage) {
        SetVideoViewMode(1);
        const _ZR_VIDEO_LIVE_INFO playback = GetGlobalLiveInfo();
        playState = playback.playStatus;
        speed = playback.speed;
        recording = playback.recording;
    } else if (menu == kLivePage) {
        SetVideoViewMode(0);
        playState = GetLivePlayState(window);
        recording = GetVideoLiveInfo(window)->recording;
        // Another cell framed: the talk button is its call's. The framed cell's own call
        // changes reach the button with its reports, also while a start is under way.
        if (window != mTalkWindow) {
            mTalkWindow = window;
            showTalk(GetLiveTalkState(window));
        }
    }
    // The framed camera's own recording: another cell's runs on under its own badge.
    ui->pBtn_Record->setChecked(recording);
    ui->label_screen->show();

    const bool playing = playState == PLAY_STATUS_PLAYING;
    if (menu == kPlaybackPage) {
        const bool shown = playing || playState == PLAY_STATUS_PAUSED;
        ui->pBtn_ScreenShot->setVisible(shown);
        // A running recording stays within reach while the next stretch loads: a press then must stop it.
        ui->pBtn_Record->setVisible(shown || recording);
        ui->m_btnPlayBack->setVisible(shown);
        ui->pBtn_SwitchTimeLine->hide();
        ui->pBtn_Talk->hide();
        ui->pBtn_Ptz->hide();
        if (playing) {
            ui->pBtn_Speed->setText(GlobalObj::instance().GetSpeedText(speed));
            ui->pBtn_Speed->show();
            if (speed == VIDEO_SPEED_NORMAL)
                enableVolume(*ui);
        } else {
            ui->pBtn_Speed->hide();
        }
        ui->pBtn_Quality->hide();
        ui->label_screen->setFullText(tr("Turn the playback"));
    } else if (menu == kLivePage) {
        ui->pBtn_ScreenShot->setVisible(playing);
        ui->pBtn_Record->setVisible(playing || recording);
        ui->m_btnPlayBack->hide();
        ui->pBtn_SwitchTimeLine->hide();
        ui->pBtn_Speed->hide();
        ui->pBtn_Quality->show();
        ui->label_screen->setFullText(tr("Turn the live"));
    }

    if (mRefreshingDeviceListFlag) {
        VN_LOG_INFO("Dud", "##slotVideoInfoChange##mRefreshingDeviceListFlag = false ");
        mRefreshingDeviceListFlag = false;
    } else {
        refreshDevice(menu, window, playState);
    }
    ui->m_btnLive->setVisible(menu != kPlaybackPage);
}

void WgtVideoControl::refreshDevice(int menu, int window, int playState)
{
    QString name;
    if (menu == kPlaybackPage) {
        name = core().getPlayingPlaybackDeviceName();
        ui->pBtn_Talk->hide();
        ui->pBtn_Ptz->hide();
    } else {
        // The selected cell's device, nothing for an empty cell: the bar never
        // names or acts on a camera other than the framed one.
        const QString deviceId = core().getSelectedDeviceId();
        CameraInfo info;
        FindCameraInfo(deviceId, &info);
        name = info.name;
        const bool playing = playState == PLAY_STATUS_PLAYING;
        ui->pBtn_Talk->setVisible(playing && info.supportsTalk);
        ui->pBtn_Ptz->setVisible(playing && info.supportsPtz);
        if (mPtz && !ui->pBtn_Ptz->isVisible())
            mPtz->hide();
        if (menu == kLivePage) {
            const bool occupied = !deviceId.isEmpty();
            showQuality(core().videoQualityOf(deviceId));
            ui->pBtn_Quality->setEnabled(occupied);
            ui->sld_Vol->setEnabled(occupied);
            ui->pBtn_Vol->setEnabled(occupied);
        }
    }
    VN_LOG_INFO("Dud", "##slotVideoInfoChange##strDevName:{} ", name);
    _SetDeviceType(name);

    if (menu != kLivePage)
        return;
    const int volume = GetVideoLiveInfo(window)->volume;
    {
        // Showing the selected window's volume is no change of volume: nothing
        // is sent to the player and no volume or mute event is counted.
        const QSignalBlocker quiet(ui->sld_Vol);
        ui->sld_Vol->setValue(volume);
    }
    const bool muted = volume == 0;
    ui->pBtn_Vol->setChecked(muted);
    ui->pBtn_Vol->setToolTip(muted ? tr("Turn on the sound") : tr("Turn off the sound"));
}

void WgtVideoControl::showQuality(int quality)
{
    const QString text = GlobalObj::instance().GetQualityText(quality);
    // A quality not known is not guessed: the button names the choice instead.
    ui->pBtn_Quality->setText(text.isEmpty() ? tr("Clarity") : text);
}

void WgtVideoControl::_SetDeviceType(QString deviceName)
{
    VN_LOG_INFO("Dud", "##_SetDeviceType##deviceName:{}", deviceName);
    ui->deviceName->setVisible(!deviceName.isEmpty());
    if (deviceName.isEmpty())
        return;
    ui->deviceName->setFullText(deviceName);
    // Laid out at once: a label that was hidden has no width of its own yet, and
    // the name is elided again to the width the layout gives it.
    layout()->activate();
    // Escaped inside markup, so that a name with tags shows as it is written.
    ui->deviceName->setToolTip(QStringLiteral("<span>%1</span>").arg(deviceName.toHtmlEscaped()));
}
