// What the control bar's buttons do: the core's reports bring the record,
// talk and volume buttons into line, a refused recording is not shown as one,
// the quality label and check are the framed camera's own, and the option
// popups and the PTZ pad open above the bar, and refused commands show a tip.
#include "LiveviewTestSupport.h"

#include "foundation/VmsCtrlStatus.h"
#include "liveview/WgtPtz.h"
#include "liveview/WgtVideoControl.h"
#include "media/CMMNotificationClient.h"
#include "media/VideoLiveInfo.h"
#include "media/ZRVideoManagerPlus.h"
#include "tests/support/TipWatcher.h"
#include "tests/support/Wait.h"
#include "uikit/WgtPopup.h"
#include "videocell/ChoiceGroup.h"
#include "videocell/WgtSelectVideoQuality.h"
#include "videocell/WgtSelectVideoSpeed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>

namespace {

using vntest::core;
using vntest::hub;

constexpr int kWindow = 2;
const QString kCamera = QStringLiteral("actions-camera-02");

class ControlBarActionsTest : public vntest::LiveviewTest {
protected:
    void SetUp() override
    {
        LiveviewTest::SetUp();
        SetLiveDeviceId(kWindow, kCamera);
        core().setSelectedWindow(kWindow);
        bar = std::make_unique<WgtVideoControl>();
        bar->resize(1400, 60);
        bar->move(100, 600);
        bar->show();
        QApplication::processEvents();
        drainUsage();
    }
    void TearDown() override
    {
        bar.reset();
        Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = 0;
        ClearVideoLiveInfos();
        SetGlobalRecordState(false);
        core().setSelectedWindow(0);
        LiveviewTest::TearDown();
    }

    static void page(int menu) { Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = menu; }
    template <typename T = QPushButton> T* control(const char* name) const
    {
        return bar->findChild<T*>(QLatin1String(name));
    }
    QPushButton* button(const char* name) const
    {
        QPushButton* found = control(name);
        found->show();
        return found;
    }

    std::unique_ptr<WgtVideoControl> bar;
};

TEST_F(ControlBarActionsTest, RecordButtonFollowsTheReports)
{
    QPushButton* record = button("pBtn_Record");
    const struct {
        bool start;
        int status;
        bool checked;
    } reports[] = { { true, 0, true }, { false, 0, false }, { true, 531, false }, { true, 0, true },
        // A stop whose file could not be kept has ended the recording all the same.
        { false, 531, false } };
    for (const auto& r : reports) {
        emit hub().signalRecordStatusChange(r.start, r.status, QString());
        EXPECT_EQ(record->isChecked(), r.checked) << r.start << " " << r.status;
    }
}

// The button says whether the framed camera records, also once the frame moves
// between a cell that records and one that does not, and on the playback page.
TEST_F(ControlBarActionsTest, RecordButtonShowsTheFramedCamerasRecording)
{
    QPushButton* record = button("pBtn_Record");
    const auto frame = [this](int window) {
        core().setSelectedWindow(window);
        bar->slotVideoInfoChange();
    };
    GetVideoLiveInfo(kWindow)->recording = true;
    frame(kWindow);
    EXPECT_TRUE(record->isChecked());
    frame(5);
    EXPECT_FALSE(record->isChecked()) << "a cell that does not record";
    frame(kWindow);
    EXPECT_TRUE(record->isChecked());

    page(1);
    bar->slotVideoInfoChange();
    EXPECT_FALSE(record->isChecked()) << "the playback window does not record";
    SetGlobalRecordState(true);
    bar->slotVideoInfoChange();
    EXPECT_TRUE(record->isChecked());
}

TEST_F(ControlBarActionsTest, ARecordingRefusedWhileAnotherWindowRecordsLeavesTheButtonUncheckedWithATip)
{
    GetVideoLiveInfo(7)->recording = true;
    vntest::TipWatcher tips;
    button("pBtn_Record")->click();
    EXPECT_FALSE(control("pBtn_Record")->isChecked());
    EXPECT_EQ(tips.texts, QStringList { QStringLiteral("当前已有设备正在录像中") });
    EXPECT_FALSE(drainUsage().contains(QStringLiteral("pcpersonal_live_video")));
}

// Between two stretches of a recorded playback the next one loads while the recording goes on: the
// button stays where the user can press it, and the press stops the recording.
TEST_F(ControlBarActionsTest, AStopPressedWhileTheNextStretchLoadsIsCarriedOut)
{
    page(1);
    QPushButton* record = control("pBtn_Record");
    SetGlobalRecordState(true);
    for (int state : { PLAY_STATUS_PLAYING, PLAY_STATUS_LOADING, PLAY_STATUS_WAITING }) {
        SetGlobalPlaybackState(state);
        bar->slotVideoInfoChange();
        EXPECT_TRUE(record->isVisible()) << state;
        EXPECT_TRUE(record->isChecked()) << state;
    }
    record->click();
    EXPECT_FALSE(record->isChecked());
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_replay_stop_video") });

    // Nothing recording, nothing to stop: a loading playback offers no recording.
    SetGlobalRecordState(false);
    bar->slotVideoInfoChange();
    EXPECT_FALSE(record->isVisible());
    SetGlobalPlaybackState(0);
}

TEST_F(ControlBarActionsTest, RefusedQualityChangesAndPtzCommandsShowTheFailureTipOnceAtATime)
{
    vntest::TipWatcher tips;
    emit hub().signalVideoQualityChangeFailed();
    EXPECT_TRUE(tips.texts.isEmpty()) << "never inside the sender's own handler";
    QApplication::processEvents();
    EXPECT_EQ(tips.texts, QStringList { QStringLiteral("清晰度切换失败，请稍后重试") });

    // A failed press and its failed release are one failure to the user.
    tips.texts.clear();
    emit hub().signalPtzControlFailed();
    emit hub().signalPtzControlFailed();
    QApplication::processEvents();
    EXPECT_EQ(tips.texts, QStringList { QStringLiteral("云台控制失败，请稍后重试") });
    emit hub().signalPtzControlFailed();
    QApplication::processEvents();
    EXPECT_EQ(tips.texts.size(), 2) << "the next failure has a tip of its own";
}

TEST_F(ControlBarActionsTest, RecordingOnThePlaybackPageReturnsToNormalSpeedFirst)
{
    page(1);
    QPushButton* speed = button("pBtn_Speed");
    speed->click();
    emit bar->speedPopup()->content()->signalSwitchVideoSpeed(VIDEO_SPEED_DOUBLE);
    EXPECT_EQ(speed->text(), QStringLiteral("2x"));
    EXPECT_FALSE(control<QSlider>("sld_Vol")->isEnabled());

    button("pBtn_Record")->click();
    EXPECT_EQ(speed->text(), QStringLiteral("1x"));
    EXPECT_TRUE(speed->isHidden());
    EXPECT_TRUE(control<QSlider>("sld_Vol")->isEnabled());
    EXPECT_TRUE(control("pBtn_Vol")->isEnabled());
    EXPECT_TRUE(control("pBtn_Record")->isChecked());
}

TEST_F(ControlBarActionsTest, QualityLabelAndCheckAreTheFramedCamerasOwn)
{
    vntest::startCore();
    // Smoke detectors: a choice reaches no service.
    addCamera(kCamera, 4);
    const QString other = QStringLiteral("actions-camera-05");
    addCamera(other, 4);
    SetLiveDeviceId(5, other);
    QPushButton* quality = button("pBtn_Quality");
    const auto reported = [](int window, ZR_VIDEO_QUALITY_E value) {
        emit core().getZrVideoManager(window)->signal_videoQualityChanged(value);
        QApplication::processEvents();
    };
    const auto frame = [this](int window) {
        core().setSelectedWindow(window);
        bar->slotVideoInfoChange();
    };
    const auto checked = [this, quality]() -> QAbstractButton* {
        quality->click();
        return bar->qualityPopup()->content()->choices()->checkedButton();
    };
    frame(kWindow);
    EXPECT_EQ(quality->text(), QStringLiteral("清晰度")) << "no quality is claimed before one is known";
    EXPECT_EQ(checked(), nullptr);
    bar->qualityPopup()->close();

    // A choice changes nothing shown until the core reports that it took effect.
    emit bar->qualityPopup()->content()->signalSwitchVideoQuality(ZR_VIDEO_QUALITY_SD);
    QApplication::processEvents();
    EXPECT_EQ(quality->text(), QStringLiteral("清晰度"));
    reported(kWindow, ZR_VIDEO_QUALITY_SD);
    EXPECT_EQ(quality->text(), QStringLiteral("标清"));
    ASSERT_NE(checked(), nullptr);
    EXPECT_EQ(bar->qualityPopup()->content()->choices()->checkedId(), ZR_VIDEO_QUALITY_SD);
    bar->qualityPopup()->close();

    // Another camera framed shows its own quality, not the last choice; there the same choice is a change.
    frame(5);
    EXPECT_EQ(quality->text(), QStringLiteral("清晰度"));
    EXPECT_EQ(checked(), nullptr);
    QSignalSpy chosen(bar->qualityPopup()->content(), &WgtSelectVideoQuality::signalSwitchVideoQuality);
    bar->qualityPopup()->content()->choices()->button(ZR_VIDEO_QUALITY_SD)->click();
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(bar->qualityPopup()->isVisible());
    reported(5, ZR_VIDEO_QUALITY_FHD);
    EXPECT_EQ(quality->text(), QStringLiteral("超清"));

    // A report for a camera that is not framed leaves the label alone.
    frame(kWindow);
    EXPECT_EQ(quality->text(), QStringLiteral("标清"));
    reported(5, ZR_VIDEO_QUALITY_HD);
    EXPECT_EQ(quality->text(), QStringLiteral("标清"));
    frame(5);
    EXPECT_EQ(quality->text(), QStringLiteral("超清"));

    // The log-out puts the label back; nothing of the last user's cameras shows.
    emit hub().signalInitControlWgt();
    EXPECT_EQ(quality->text(), QStringLiteral("清晰度"));
}

TEST_F(ControlBarActionsTest, QualityPopupTakesItsHeightFromTheSelectedCamerasChoices)
{
    CameraInfo info = addCamera(kCamera, 3);
    const struct {
        QList<ZR_VIDEO_QUALITY_E> offered;
        int height;
    } cameras[] = { { { ZR_VIDEO_QUALITY_SD, ZR_VIDEO_QUALITY_HD, ZR_VIDEO_QUALITY_FHD }, 180 },
        { { ZR_VIDEO_QUALITY_SD, ZR_VIDEO_QUALITY_HD }, 120 } };
    for (const auto& camera : cameras) {
        info.videoQualities = camera.offered;
        SetCameraInfo(kCamera, info);
        button("pBtn_Quality")->click();
        WgtPopup<WgtSelectVideoQuality>* popup = bar->qualityPopup();
        ASSERT_TRUE(popup && popup->isVisible());
        EXPECT_EQ(popup->content()->height(), camera.height);
        // The frame holds the chooser and its 5 px shadow on each side.
        EXPECT_EQ(popup->height(), camera.height + 10);
        popup->hide();
    }
}

// A press starts a call (its usage event tells) while the framed cell is silent and
// ends it while it talks; a failed start leaves the cell silent, a failed hang-up talking.
TEST_F(ControlBarActionsTest, TalkClicksAndReports)
{
    // A kind the core places no call for: only the reports below move the button.
    constexpr int kNoCallKind = 2;
    QPushButton* talk = button("pBtn_Talk");
    addCamera(kCamera, kNoCallKind);
    talk->click(); // capabilities not there yet
    EXPECT_FALSE(talk->isChecked());
    EXPECT_TRUE(drainUsage().isEmpty());

    CameraInfo info = addCamera(kCamera, kNoCallKind);
    info.supportsTalk = true;
    SetCameraInfo(kCamera, info);
    talk->click();
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_talk") });
    // Each report answers the press before it; the press after it starts or hangs up.
    const struct {
        int reportedStart;
        int status;
        bool checked;
        bool pressStarts;
    } steps[] = {
        { 1, 530, false, true }, // a failed start: the next press starts again
        { 1, 527, false, true },
        { 1, 0, true, false },
        { 0, -1, true, false }, // a failed hang-up: the next press hangs up again
        { 0, 0, false, true },
    };
    for (const auto& step : steps) {
        emit hub().signalTalkStatusChange(step.reportedStart, step.status);
        EXPECT_EQ(talk->isChecked(), step.checked) << step.reportedStart << " " << step.status;
        talk->click();
        EXPECT_EQ(drainUsage().size(), step.pressStarts ? 1 : 0) << step.reportedStart << " " << step.status;
    }
}

// The button shows the framed cell's call at every change of frame, and a press acts on
// that cell: a call of another cell ends before the framed one starts.
TEST_F(ControlBarActionsTest, TalkButtonFollowsTheFramedCell)
{
    vntest::startCore();
    struct NoMicrophone : IAudioEndpointProbe {
        AudioEndpointState defaultEndpoint(EDataFlow) override { return AudioEndpointState::Missing; }
    };
    CMMNotificationClient::SetProbe(std::make_shared<NoMicrophone>());
    for (int cell : { 0, 1 }) {
        const QString id = QStringLiteral("talk-camera-%1").arg(cell);
        CameraInfo info = addCamera(id, 3);
        info.supportsTalk = true;
        SetCameraInfo(id, info);
        SetLiveDeviceId(cell, id);
    }
    SetLiveTalkState(0, true);
    QPushButton* talk = button("pBtn_Talk");
    const auto frame = [this](int window) {
        core().setSelectedWindow(window);
        bar->slotVideoInfoChange();
    };
    frame(0);
    EXPECT_TRUE(talk->isChecked());
    frame(1);
    EXPECT_FALSE(talk->isChecked()) << "cell 1 is silent";

    // The players report from their task pools; heard here in turn, as the cells hear them.
    QObject listener;
    QStringList reports;
    for (int cell : { 0, 1 }) {
        QObject::connect(core().getZrVideoManager(cell), &VideoMgrBase::signal_UIPlayTalk, &listener,
            [&reports, cell](bool start, VnStatus status) {
                reports << QStringLiteral("cell %1 %2 %3").arg(cell).arg(start ? "start" : "stop").arg(status);
            },
            Qt::QueuedConnection);
    }
    talk->click();
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_talk") });
    EXPECT_FALSE(GetLiveTalkState(0)) << "cell 0 hung up first";
    ASSERT_TRUE(vntest::waitUntil([&] { return reports.size() == 2; }, 5000)) << reports.join("; ").toStdString();
    // No microphone here: cell 1 was asked to talk and said why it could not.
    EXPECT_EQ(reports, (QStringList { "cell 0 stop 0", "cell 1 start 527" }));
    EXPECT_FALSE(talk->isChecked());
    frame(0);
    EXPECT_FALSE(talk->isChecked()) << "cell 0 no longer talks";
    CMMNotificationClient::SetProbe(nullptr);
}

TEST_F(ControlBarActionsTest, VolumeSliderAndMuteButton)
{
    auto* slider = control<QSlider>("sld_Vol");
    QPushButton* mute = button("pBtn_Vol");
    QSignalSpy menuTip(&hub(), &CSignalCtrlMsg::signalNotifyPopVideoTip);

    slider->setValue(30);
    EXPECT_EQ(GetVideoLiveInfo(kWindow)->volume, 30);
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_volume") });

    slider->setValue(0);
    EXPECT_TRUE(mute->isChecked());
    EXPECT_EQ(mute->toolTip(), QStringLiteral("打开声音"));
    EXPECT_EQ(GetVideoLiveInfo(kWindow)->volume, 0);
    EXPECT_EQ(drainUsage(),
        (QStringList { QStringLiteral("pcpersonal_live_volume"), QStringLiteral("pcpersonal_live_mute") }));

    // Unmuting restores 50, whatever the volume was before.
    mute->click();
    EXPECT_FALSE(mute->isChecked());
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(GetVideoLiveInfo(kWindow)->volume, 50);
    EXPECT_TRUE(drainUsage().isEmpty());

    mute->click();
    menuTip.clear();
    slider->setValue(10);
    EXPECT_FALSE(mute->isChecked());
    ASSERT_EQ(menuTip.size(), 1);
    EXPECT_FALSE(menuTip.at(0).at(0).toBool());
}

TEST_F(ControlBarActionsTest, PlaybackSelfMuteAndPauseButton)
{
    page(1);
    emit hub().signalUIMuteChange(0);
    EXPECT_FALSE(control("pBtn_Vol")->isChecked());
    EXPECT_EQ(control("pBtn_Vol")->toolTip(), QStringLiteral("关闭声音"));
    QSignalSpy menuTip(&hub(), &CSignalCtrlMsg::signalNotifyPopVideoTip);
    emit hub().signalPlaybackUISetMute();
    EXPECT_TRUE(control("pBtn_Vol")->isChecked());
    emit hub().signalPlaybackUISetMute();
    EXPECT_EQ(menuTip.size(), 1);

    QSignalSpy timeline(&hub(), &CSignalCtrlMsg::signalChangeTimeLineGetConnect);
    QPushButton* pause = button("m_btnPlayBack");
    pause->click();
    EXPECT_EQ(pause->text(), QStringLiteral("继续"));
    ASSERT_EQ(timeline.size(), 1);
    EXPECT_FALSE(timeline.at(0).at(0).toBool());
    emit hub().signal_zr_UIChangeTimelineTime(1000);
    EXPECT_FALSE(pause->isChecked());
    EXPECT_EQ(pause->text(), QStringLiteral("暂停"));
}

TEST_F(ControlBarActionsTest, StopAllAndFullScreenRecordTheirEvents)
{
    QSignalSpy fullScreen(bar.get(), &WgtVideoControl::signalShowFullScreen);
    button("m_btnLive")->click();
    button("pBtn_Zoom")->click();
    page(1);
    button("pBtn_Zoom")->click();
    EXPECT_EQ(fullScreen.size(), 2);
    EXPECT_EQ(drainUsage(),
        (QStringList { QStringLiteral("pcpersonal_live_stop"), QStringLiteral("pcpersonal_live_full_screen"),
            QStringLiteral("pcpersonal_replay_full_screen") }));
}

TEST_F(ControlBarActionsTest, PopupsOpenCentredAboveTheirButtonAndThePadAboveTheBar)
{
    page(1);
    QPushButton* speed = button("pBtn_Speed");
    speed->click();
    QWidget* popup = bar->speedPopup();
    ASSERT_TRUE(popup->isVisible());
    const QPoint corner = speed->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(
        popup->pos(), QPoint(corner.x() - (popup->width() - speed->width()) / 2, corner.y() - popup->height() - 31));
    popup->hide();

    page(0);
    button("pBtn_Ptz")->click();
    WgtPtz* pad = bar->ptzPad();
    ASSERT_TRUE(pad && pad->isVisible());
    const QRect onBar(bar->mapFromGlobal(pad->pos()), pad->size());
    EXPECT_EQ(onBar.bottom() + 1, -21);
    EXPECT_EQ(onBar.center().x() + 1, bar->width() / 2);
}

} // namespace
