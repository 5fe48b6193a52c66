// The pop-up player over a fake media core: clip times, progress, the play
// button's states per device kind, sound, full screen, device removal and
// every way of closing it.
#include "FakeEventListCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoManagerPlus.h"
#include "media/ZRVideoManagerPlus.h"
#include "playback/QVideoTimeBar.h"
#include "playback/WgtPlayBack.h"
#include "uikit/WgtFullScreenHelper.h"
#include "videocell/WgtVideoItem.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// SetUp registers these ids with factory types 0, 3 and 4. The tests expect type 0 to use the SDK
// player, type 3 the second platform's player, and type 4 to start neither.
const QString kSdk = QStringLiteral("sdk-pop-0001");
const QString kZr = QStringLiteral("zr-pop-0001");
const QString kSmoke = QStringLiteral("smoke-pop-0001");
// Every test starts its clip here. With the default end of 11:02:03, the clip lasts 3723 seconds,
// which the label shows as 01:02:03.
const QString kStart = QStringLiteral("2024-05-01 10:00:00");

class PlayBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any other id gets -1 from the fake.
        core.types = { { kSdk, 0 }, { kZr, 3 }, { kSmoke, 4 } };
        core.sdkPlayer = &sdk;
        core.zrPlayer = &zr;
        player = std::make_unique<WgtPlayBack>(nullptr, &core);
    }

    QString label() const { return child<QLabel>("labelTimeProgress")->text(); }
    // Each button carries its look in a dynamic "status" property, which is read here as text.
    QString status(const char* button) const { return child<QPushButton>(button)->property("status").toString(); }
    template <typename T> T* child(const char* name) const { return player->findChild<T*>(QLatin1String(name)); }
    void click(const char* button) { child<QPushButton>(button)->click(); }
    static qint64 ms(const QString& text)
    {
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toMSecsSinceEpoch();
    }
    // Emits a play time the way the signal hub does, in milliseconds since the epoch. The default
    // window -2 is the index of the player's own cell, as the first test checks.
    void playTime(qint64 secsAfterStart, int window = -2)
    {
        emit CSignalCtrlMsg::Instance().signalWindowPlayTime(window, ms(kStart) + secsAfterStart * 1000);
    }
    // Shows the player on a clip, then drops the calls made while opening, so each test sees only
    // the calls its own steps cause.
    void open(const QString& device, const QString& end = QStringLiteral("2024-05-01 11:02:03"))
    {
        player->setDeviceId(device);
        player->setPlayTime(kStart, end);
        player->show();
        QApplication::processEvents();
        core.calls.clear();
    }

    FakeEventListCore core;
    // Both managers use index -2, the same index as the pop-up's cell.
    VideoManagerPlus sdk { -2 };
    ZRVideoManagerPlus zr { nullptr, -2 };
    std::unique_ptr<WgtPlayBack> player;
};

TEST_F(PlayBackTest, ANewPlayerShowsAnEmptyClipWithPlayAndSoundOnAndNoOptionButtons)
{
    EXPECT_EQ(label(), QStringLiteral("00:00:00 / 00:00:00"));
    EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("play"));
    EXPECT_EQ(status("pBtnVolume"), QStringLiteral("open"));
    EXPECT_EQ(child<QSlider>("sliderVolume")->value(), 0);
    EXPECT_TRUE(child<QPushButton>("pBtnChgSpeed")->isHidden());
    EXPECT_TRUE(child<QPushButton>("pBtnChgResolution")->isHidden());
    // Both the play times the test sends and the player's mute calls use this -2.
    EXPECT_EQ(player->videoCell()->getIndex(), -2);
}

TEST_F(PlayBackTest, PlayTimeGivesTheClipAndThirtySecondsWithoutAUsableEnd)
{
    struct Case {
        QString end;
        QString label;
        QString clipEnd;
    };
    // An empty end, an end equal to the start and an unparseable end each fall back to start plus
    // 30 seconds. A proper end gives its own length: 11:02:03 minus 10:00:00 is 1 h 2 min 3 s.
    const Case cases[] = {
        { QString(), "00:00:00 / 00:00:30", "2024-05-01 10:00:30" },
        { kStart, "00:00:00 / 00:00:30", "2024-05-01 10:00:30" },
        { "not a time", "00:00:00 / 00:00:30", "2024-05-01 10:00:30" },
        { "2024-05-01 11:02:03", "00:00:00 / 01:02:03", "2024-05-01 11:02:03" },
    };
    for (const Case& c : cases) {
        player->setPlayTime(kStart, c.end);
        EXPECT_EQ(label(), c.label) << c.end.toStdString();
        EXPECT_EQ(player->endMs(), ms(c.clipEnd)) << c.end.toStdString();
        EXPECT_EQ(player->startMs(), ms(kStart));
    }
    // An end before the start leaves the label as it was.
    player->setPlayTime(kStart, QStringLiteral("2024-05-01 09:00:00"));
    // The label keeps the length from the last accepted case.
    EXPECT_EQ(label(), QStringLiteral("00:00:00 / 01:02:03"));
}

TEST_F(PlayBackTest, AnUnreadableStartIsRefusedAndNothingPlays)
{
    // Month 13 and hour 99 cannot be parsed, so neither starting the clip explicitly nor showing
    // the player attaches a device.
    player->setDeviceId(kSdk);
    player->setPlayTime(QStringLiteral("2024-13-45 99:00:00"), QStringLiteral("2024-05-01 11:02:03"));
    player->StartPlay();
    player->show();
    QApplication::processEvents();
    EXPECT_FALSE(core.calls.join(' ').contains(QStringLiteral("AttachEventListDevice")))
        << core.calls.join(' ').toStdString();
    EXPECT_EQ(label(), QStringLiteral("00:00:00 / 00:00:00"));
}

TEST_F(PlayBackTest, PlayTimeOfTheEventListWindowMovesTheLabelAndTheBar)
{
    open(kSdk);
    // 75 seconds after the start reads as 00:01:15, and the bar's ratio is 75 of the 3723 seconds.
    playTime(75);
    EXPECT_EQ(label(), QStringLiteral("00:01:15 / 01:02:03"));
    EXPECT_DOUBLE_EQ(child<QVideoTimeBar>("timeBar")->playedRatio(), 75.0 / 3723.0);
    // Other windows' players do not move it.
    playTime(600, 0);
    // Windows 0 and -1 belong to other cells' players.
    playTime(600, -1);
    EXPECT_EQ(label(), QStringLiteral("00:01:15 / 01:02:03"));
    // Before the start nothing changes; at the end the replay picture shows.
    playTime(-5);
    EXPECT_EQ(label(), QStringLiteral("00:01:15 / 01:02:03"));
    // 3723 seconds lands exactly on the clip's end.
    playTime(3723);
    EXPECT_EQ(label(), QStringLiteral("01:02:03 / 01:02:03"));
    EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("replay"));
    // An SDK clip reaching its end sends nothing to the core.
    EXPECT_TRUE(core.calls.isEmpty()) << core.calls.join(' ').toStdString();
}

TEST_F(PlayBackTest, ASecondPlatformClipPastItsEndStopsClosesItsPlayerAndOffersReplay)
{
    open(kZr);
    // 3800 seconds is past the 3723-second end. The label is clamped to the length, and the second
    // platform's player is stopped and then closed, in that order.
    playTime(3800);
    EXPECT_EQ(label(), QStringLiteral("01:02:03 / 01:02:03"));
    EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("replay"));
    EXPECT_EQ(core.calls, QStringList({ "stopEventListZrVideo", "closeEventListZrVideo" }));
}

TEST_F(PlayBackTest, TheEndOfEitherPlayersClipShowsReplayEvenBeforeTheAlarmsEnd)
{
    struct Case {
        QString device;
        VideoMgrBase* own;
        VideoMgrBase* other;
    };
    // Each case pairs the device's own manager with the other kind's, so a finish from the wrong
    // manager can be told apart.
    for (const Case& c : { Case { kSdk, &sdk, &zr }, Case { kZr, &zr, &sdk } }) {
        SCOPED_TRACE(c.device.toStdString());
        open(c.device);
        playTime(10); // the media ran out after ten seconds of an hour's alarm
        // The other kind's player ending is not this clip's end.
        emit c.other->signal_PlayStatusChanged(PLAY_STATUS_FINISHED, QVariant());
        EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("play"));
        // A finish from the clip's own player jumps the label and bar to the full length, although
        // play times had only reached ten seconds.
        emit c.own->signal_PlayStatusChanged(PLAY_STATUS_FINISHED, QVariant());
        EXPECT_EQ(label(), QStringLiteral("01:02:03 / 01:02:03"));
        EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("replay"));
        EXPECT_DOUBLE_EQ(child<QVideoTimeBar>("timeBar")->playedRatio(), 1.0);
        // A time the player sent before its end, delivered after it.
        playTime(9);
        EXPECT_EQ(label(), QStringLiteral("01:02:03 / 01:02:03"));
        click("pBtnVideoStatus");
        EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("play"));
        // Clicking replay starts the clip again through an attach call.
        EXPECT_TRUE(core.calls.join(' ').contains(QStringLiteral("Attach"))) << core.calls.join(' ').toStdString();
    }
}

TEST_F(PlayBackTest, AClickOrADragOnTheBarPlaysTheClipFromThereForBothKinds)
{
    const qint64 start = ms(kStart);
    const qint64 end = ms(QStringLiteral("2024-05-01 11:02:03"));
    struct Case {
        QString device;
        QString attach;
    };
    for (const Case& c :
        { Case { kSdk, "AttachEventListDevice(%1,%2,%3)" }, Case { kZr, "AttachZrEventListDevice(%1,%2,%3,)" } }) {
        SCOPED_TRACE(c.device.toStdString());
        open(c.device);
        auto* bar = child<QVideoTimeBar>("timeBar");
        const int w = bar->width();
        ASSERT_GT(w, 100);
        // Where a point of the bar lies in the hour's clip, to the second.
        const auto along = [&](int x) { return start + qint64(3723.0 * x / w) * 1000; };
        // Pausing first shows that a click on the bar resumes playback as well as seeking.
        click("pBtnVideoStatus"); // paused
        core.calls.clear();
        // A click halfway: from the clip's middle, playing.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(w / 2, 3));
        EXPECT_EQ(core.calls.filter(QStringLiteral("Attach")),
            QStringList { c.attach.arg(c.device).arg(along(w / 2)).arg(end) });
        EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("play"));
        EXPECT_EQ(label(), QStringLiteral("00:31:01 / 01:02:03"));

        // A drag asks once, where it is let go; play times meanwhile do not move the knob.
        core.calls.clear();
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 3));
        QMouseEvent move(QEvent::MouseMove, QPointF(w / 4, 3), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        playTime(3000);
        // The knob stays where the drag is: the seconds at w/4 (integer-divided to whole seconds)
        // over 3723. The 3000-second play time sent meanwhile is ignored.
        EXPECT_DOUBLE_EQ(bar->playedRatio(), (along(w / 4) - start) / 1000 / 3723.0);
        EXPECT_TRUE(core.calls.filter(QStringLiteral("Attach")).isEmpty());
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(3 * w / 4, 3));
        EXPECT_EQ(core.calls.filter(QStringLiteral("Attach")),
            QStringList { c.attach.arg(c.device).arg(along(3 * w / 4)).arg(end) });

        // Past the end the last second is asked for.
        core.calls.clear();
        // Seeking five seconds past the end asks for the end minus one second, so the requested
        // range is never empty.
        player->slotVideoSeek(QDateTime::fromMSecsSinceEpoch(end + 5000));
        EXPECT_EQ(core.calls.filter(QStringLiteral("Attach")),
            QStringList { c.attach.arg(c.device).arg(end - 1000).arg(end) });

        // A drag whose release never comes (the player closed under it) leaves the next clip's bar free.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 3));
        open(c.device);
        playTime(75);
        // The new clip's play time moves the bar again, so reopening ended the stuck drag.
        EXPECT_DOUBLE_EQ(bar->playedRatio(), 75.0 / 3723.0);
    }
}

TEST_F(PlayBackTest, PlayedTimeWhileTheCellStillWaitsTellsTheCellThePictureIsComing)
{
    open(kSdk);
    QSignalSpy started(player.get(), &WgtPlayBack::signalPlayStart);
    // Loading shows the cell's waiting page.
    emit sdk.signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
    ASSERT_FALSE(player->videoCell()->isWaitingHidden());
    // A time equal to the start means nothing has played yet, so no start signal is sent.
    playTime(0);
    EXPECT_EQ(started.size(), 0) << "nothing played yet";
    playTime(2);
    EXPECT_EQ(started.size(), 1);
    // Once playback has started, the cell's video surface paints opaquely.
    EXPECT_TRUE(player->videoCell()->videoWinId()->testAttribute(Qt::WA_OpaquePaintEvent));
    // Once the waiting page has gone (here for the idle page), nothing more is said.
    emit sdk.signal_PlayStatusChanged(PLAY_STATUS_IDLE, QVariant());
    ASSERT_TRUE(player->videoCell()->isWaitingHidden());
    playTime(3);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(PlayBackTest, ShowingStartsTheClipOfTheDeviceKind)
{
    const qint64 start = ms(kStart);
    const qint64 end = ms(QStringLiteral("2024-05-01 11:02:03"));
    struct Case {
        QString device;
        QStringList calls;
    };
    // Showing the player stops both event-list players before attaching. The second platform's
    // start also sets the volume to 0, and type 4 makes no calls at all.
    const Case cases[] = {
        { kSdk,
            { "stopEventListVideo", "stopEventListZrVideo",
                QStringLiteral("AttachEventListDevice(%1,%2,%3)").arg(kSdk).arg(start).arg(end) } },
        { kZr,
            { "stopEventListVideo", "stopEventListZrVideo",
                QStringLiteral("AttachZrEventListDevice(%1,%2,%3,)").arg(kZr).arg(start).arg(end), "volume(0)" } },
        { kSmoke, {} },
    };
    for (const Case& c : cases) {
        player->hide();
        core.calls.clear();
        player->setDeviceId(c.device);
        player->setPlayTime(kStart, QStringLiteral("2024-05-01 11:02:03"));
        player->show();
        QApplication::processEvents();
        QStringList calls = core.calls;
        // Only the stop, attach and volume calls are compared; the window attachments are removed.
        calls.removeAll(QStringLiteral("attachEventListZrWindow"));
        calls.removeAll(QStringLiteral("attachEventListWindow"));
        EXPECT_EQ(calls, c.calls) << c.device.toStdString();
    }
}

TEST_F(PlayBackTest, PlayPauseAndReplayPerDeviceKind)
{
    struct Case {
        QString device;
        QString pause;
        QString resume;
        QString restart;
    };
    const Case cases[] = {
        { kSdk, "pause(0)", "resume(0)", "AttachEventListDevice" },
        { kZr, "pause(3)", "resume(3)", "AttachZrEventListDevice" },
        { kSmoke, "pause(4)", "resume(4)", QString() },
    };
    for (const Case& c : cases) {
        open(c.device);
        click("pBtnVideoStatus");
        EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("pause"));
        // Pause and resume carry the device's factory type, and a resume is followed by speed(2).
        EXPECT_EQ(core.calls, QStringList { c.pause });
        core.calls.clear();
        click("pBtnVideoStatus");
        EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("play"));
        EXPECT_EQ(core.calls, QStringList({ c.resume, "speed(2)" }));

        playTime(3723);
        ASSERT_EQ(status("pBtnVideoStatus"), QStringLiteral("replay"));
        // Raising the slider before the replay shows that the restart turns the sound off in the
        // picture.
        child<QSlider>("sliderVolume")->setValue(10);
        ASSERT_EQ(status("pBtnVolume"), QStringLiteral("open"));
        core.calls.clear();
        click("pBtnVideoStatus");
        EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("play"));
        // The picture turns to muted without a mute call.
        EXPECT_EQ(status("pBtnVolume"), QStringLiteral("close"));
        EXPECT_FALSE(core.calls.join(' ').contains(QStringLiteral("mute")));
        // Type 4 restarts without any attach call, while the other two kinds restart through their
        // own attach call.
        EXPECT_EQ(c.restart.isEmpty(), !core.calls.join(' ').contains(QStringLiteral("Attach")))
            << c.device.toStdString();
        if (!c.restart.isEmpty()) {
            EXPECT_TRUE(core.calls.join(' ').contains(c.restart));
        }
        // Hiding the player and zeroing the slider let the next case open from the same state.
        player->hide();
        child<QSlider>("sliderVolume")->setValue(0);
    }
}

TEST_F(PlayBackTest, TheSliderUnmutesAndSetsTheVolumeWhichTheButtonRestores)
{
    open(kSdk);
    child<QSlider>("sliderVolume")->setValue(40);
    // Moving the slider first unmutes cell -2, then sets the volume.
    EXPECT_EQ(core.calls, QStringList({ "mute(-2,0)", "volume(40)" }));
    core.calls.clear();
    click("pBtnVolume");
    EXPECT_EQ(status("pBtnVolume"), QStringLiteral("close"));
    click("pBtnVolume");
    EXPECT_EQ(status("pBtnVolume"), QStringLiteral("open"));
    // Muting sends mute(-2,1). Unmuting sends mute(-2,0) and then restores the slider's 40.
    EXPECT_EQ(core.calls, QStringList({ "mute(-2,1)", "mute(-2,0)", "volume(40)" }));
}

TEST_F(PlayBackTest, APlayerStartingOnTheAlarmPageSilencesTheEventList)
{
    // With menu 1 the signal makes no call; with menu 2 it sets the event-list volume to 0.
    core.menu = 1;
    emit CSignalCtrlMsg::Instance().signalNotifyControlSetPlayBackVolumn();
    EXPECT_TRUE(core.calls.isEmpty());
    core.menu = 2;
    emit CSignalCtrlMsg::Instance().signalNotifyControlSetPlayBackVolumn();
    EXPECT_EQ(core.calls, QStringList { "volume(0)" });
}

TEST_F(PlayBackTest, EveryWayOutStopsBothEventListPlayersAndEnablesTheControls)
{
    // The three exits are the close button, a logout on the hub, and a close of the native window.
    const std::function<void()> ways[] = {
        [this] { click("pBtnClose"); },
        [] { emit CSignalCtrlMsg::Instance().signalLogout(); },
        [this] {
            // The platform window's close comes as from the window system.
            player->windowHandle()->close();
            QApplication::processEvents();
        },
    };
    for (const auto& way : ways) {
        open(kSdk);
        // The controls are disabled first, so each exit can be seen to enable the full-screen
        // button and the volume slider again.
        player->setControlsEnabled(false);
        way();
        EXPECT_FALSE(player->isVisible());
        // Each exit stops both players, the SDK one first.
        EXPECT_EQ(core.calls, QStringList({ "stopEventListVideo", "stopEventListZrVideo" }));
        EXPECT_TRUE(child<QPushButton>("pBtnFull")->isEnabled());
        EXPECT_TRUE(child<QSlider>("sliderVolume")->isEnabled());
    }
}

TEST_F(PlayBackTest, DeviceIdsThatDoNotFitTheDeviceRecordAreRefused)
{
    // A 69-character id is accepted, and a 70-character one is refused.
    core.types.insert(QString(69, QLatin1Char('d')), 0);
    core.types.insert(QString(70, QLatin1Char('d')), 0);
    // 24 Chinese characters are 72 bytes.
    core.types.insert(QString(24, QChar(0x8BBE)), 0);
    player->setDeviceId(QString(69, QLatin1Char('d')));
    EXPECT_EQ(player->factoryType(), 0);
    // A refused id leaves factoryType at -1 and the id empty, and starting then makes no attach
    // call.
    for (const QString& id : { QString(70, QLatin1Char('d')), QString(24, QChar(0x8BBE)) }) {
        player->setDeviceId(id);
        EXPECT_EQ(player->factoryType(), -1);
        EXPECT_TRUE(player->deviceId().isEmpty());
        player->setPlayTime(kStart, QString());
        player->StartPlay();
        EXPECT_FALSE(core.calls.join(' ').contains(QStringLiteral("Attach")));
    }
}

TEST_F(PlayBackTest, AnEmptyIdTakesTheSelectedWindowsDevice)
{
    core.selectedDevice = kZr;
    // An empty id falls back to the fake's selected device.
    player->setDeviceId(QString());
    EXPECT_EQ(player->deviceId(), kZr);
    EXPECT_EQ(player->factoryType(), 3);
}

TEST_F(PlayBackTest, TheSharedPlayersDrawIntoTheShownPlayerAndNeverIntoAFreedOne)
{
    open(kZr);
    // Opening points both shared players at this player's cell surfaces.
    EXPECT_EQ(core.zrWindow, player->videoCell()->zrVideoWinId());
    EXPECT_EQ(core.sdkWindow, player->videoCell()->videoWinId());

    {
        // A second player, once shown, takes both surfaces over.
        WgtPlayBack other(nullptr, &core);
        other.show();
        QApplication::processEvents();
        EXPECT_EQ(core.zrWindow, other.videoCell()->zrVideoWinId());
        EXPECT_EQ(core.sdkWindow, other.videoCell()->videoWinId());
    }
    // Destroying the second player clears both handles instead of leaving them on its freed
    // windows.
    EXPECT_EQ(core.zrWindow, nullptr);
    EXPECT_EQ(core.sdkWindow, nullptr);

    // Showing the first player again attaches its surfaces anew.
    player->hide();
    player->show();
    QApplication::processEvents();
    EXPECT_EQ(core.zrWindow, player->videoCell()->zrVideoWinId());
    EXPECT_EQ(core.sdkWindow, player->videoCell()->videoWinId());
}

TEST_F(PlayBackTest, ComingBackFromFullScreenDoesNotRestartTheClip)
{
    open(kZr);
    // Going full screen moves the picture into the helper and hides the player.
    click("pBtnFull");
    auto* helper = child<WgtFullScreenHelper>("wgtFullHelper");
    ASSERT_TRUE(helper->isFullScreen());
    EXPECT_FALSE(player->isVisible());
    // Esc leaves full screen and shows the player and title bar again, without attaching a fresh
    // clip.
    QTest::keyClick(helper, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(player->isVisible());
    EXPECT_TRUE(child<QWidget>("wgtTitle")->isVisible());
    EXPECT_FALSE(core.calls.join(' ').contains(QStringLiteral("Attach"))) << core.calls.join(' ').toStdString();

    // Esc outside full screen leaves the next opening of a clip alone.
    QTest::keyClick(player.get(), Qt::Key_Escape);
    player->hide();
    core.calls.clear();
    player->show();
    QApplication::processEvents();
    // Reopening after that Esc still attaches the clip.
    EXPECT_TRUE(core.calls.join(' ').contains(QStringLiteral("AttachZrEventListDevice")));
}

TEST_F(PlayBackTest, RemovingTheShownDeviceResetsTheClipAndDisablesTheControls)
{
    open(kSdk);
    playTime(75);
    auto& hub = CSignalCtrlMsg::Instance();
    // None of these statuses for the shown device, and no deletion of another device, resets the
    // clip or the controls.
    for (ZR_DEV_STATUS_E ignored :
        { ZR_DEV_STATUS_OFFLINE, ZR_DEV_STATUS_ONLINE, ZR_DEV_STATUS_OTHER, ZR_DEV_STATUS_SWITCHED_OFF })
        emit hub.signalDeviceStatusChanged(kSdk, ignored);
    emit hub.signalDeviceStatusChanged(kZr, ZR_DEV_STATUS_DELETED);
    EXPECT_EQ(label(), QStringLiteral("00:01:15 / 01:02:03"));
    EXPECT_TRUE(child<QPushButton>("pBtnVideoStatus")->isEnabled());

    // Unsharing the shown device zeroes the label, offers replay and disables the controls,
    // without stopping either player.
    emit hub.signalDeviceStatusChanged(kSdk, ZR_DEV_STATUS_UNSHARED);
    EXPECT_EQ(label(), QStringLiteral("00:00:00 / 00:00:00"));
    EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("replay"));
    for (const char* name : { "pBtnVideoStatus", "pBtnVolume", "pBtnFull" })
        EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(child<QSlider>("sliderVolume")->isEnabled());
    EXPECT_TRUE(core.calls.isEmpty()) << "the players are not stopped";
}

TEST_F(PlayBackTest, ResetControlsMutesThePictureAndShowsPlay)
{
    open(kSdk);
    child<QSlider>("sliderVolume")->setValue(30);
    playTime(3723);
    core.calls.clear();
    // After this reset the slider is at 0 and the picture shows muted and play. The core is told
    // to unmute and then to set volume 0, in that order.
    player->resetControls();
    EXPECT_EQ(child<QSlider>("sliderVolume")->value(), 0);
    EXPECT_EQ(status("pBtnVolume"), QStringLiteral("close"));
    EXPECT_EQ(status("pBtnVideoStatus"), QStringLiteral("play"));
    EXPECT_EQ(core.calls, QStringList({ "mute(-2,0)", "volume(0)" }));
}

TEST_F(PlayBackTest, TheTitleBarDragStaysWithinTheScreenLimits)
{
    player->move(300, 200);
    player->show();
    auto* title = child<QWidget>("wgtTitle");
    auto drag = [&](QPoint by) {
        QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(QPoint(10, 10) + by), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &move);
        QTest::mouseRelease(title, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10) + by);
    };
    drag(QPoint(50, 20));
    // The first drag moves the window by its own offset, from (300, 200) to (350, 220).
    EXPECT_EQ(player->pos(), QPoint(350, 220));
    drag(QPoint(0, -300)); // y -80 is more than 50 above the screen
    // A refused drag leaves the window where it was.
    EXPECT_EQ(player->pos(), QPoint(350, 220));
    drag(QPoint(-300 - player->width(), 0)); // left edge further left than width - 200
    EXPECT_EQ(player->pos(), QPoint(350, 220));
}

} // namespace
