// The control bar's form and state: which controls a refresh shows for the
// page, the selected window's play state and its device, the labels, and
// that showing a window's state changes nothing of it.
#include "LiveviewTestSupport.h"

#include "foundation/VmsCtrlStatus.h"
#include "liveview/WgtVideoControl.h"
#include "media/VideoLiveInfo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>

namespace {

using vntest::core;
using vntest::hub;

// Every test binds kCamera to this window and selects it, and TearDown removes only this window's
// live info, so any other window a test touches must be cleaned up by that test.
constexpr int kWindow = 4;
// The device id SetUp gives to kWindow and camera() stores capabilities under;
// CapabilitiesArrivingForTheSelectedDevice compares the hub's reported id against it.
const QString kCamera = QStringLiteral("bar-camera-04");

// The controls whose showing the state decides, in bar order.
const char* const kControls[]
    = { "m_btnLive", "m_btnPlayBack", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Talk", "pBtn_Download", "m_btnFocusZoom",
          "pBtn_Ptz", "pBtn_Speed", "pBtn_SwitchTimeLine", "pBtn_Quality", "wgt_SplitScreenMode" };

// Each test starts with kWindow selected and holding kCamera and a shown 1400 x 60 bar; the page,
// play state, speed and view mode are process-wide singletons or globals, so TearDown must put
// them back to 0 and normal speed or the next test inherits them.
class ControlBarTest : public vntest::LiveviewTest {
protected:
    void SetUp() override
    {
        LiveviewTest::SetUp();
        // The window gets its device and is selected before the bar is built, so the bar's first
        // reading of the selection finds kCamera.
        SetLiveDeviceId(kWindow, kCamera);
        core().setSelectedWindow(kWindow);
        bar = std::make_unique<WgtVideoControl>();
        // 1400 px is wide enough for every control; EveryControlFitsTheBarOfTheSmallestWindow
        // shrinks it and checks the layout still holds.
        bar->resize(1400, 60);
        bar->show();
    }
    void TearDown() override
    {
        // The bar is destroyed before the singletons and globals it reads are reset.
        bar.reset();
        // Page, play state, speed and view mode are process-wide, so they must be restored here
        // even when an expectation failed mid-test.
        Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = 0;
        SetGlobalPlaybackState(0);
        SetGlobalPlaybackSpeed(VIDEO_SPEED_NORMAL);
        SetVideoViewMode(0);
        RemoveVideoLiveInfo(kWindow);
        core().setSelectedWindow(0);
        LiveviewTest::TearDown();
    }

    // addCamera stores a first CameraInfo and returns a copy, so the flags set on that copy only
    // reach the cache through the second SetCameraInfo; a later call overwrites the earlier one
    // for the same id.
    void camera(bool talk, bool ptz, const QString& name = QStringLiteral("前门"))
    {
        CameraInfo info = addCamera(kCamera, 0, name);
        info.supportsTalk = talk;
        info.supportsPtz = ptz;
        SetCameraInfo(kCamera, info);
    }
    // The page and the play state the bar will read at its next refresh.
    static void state(int menu, int playState, int speed = VIDEO_SPEED_NORMAL)
    {
        // Sets the window's own playStatus and the global playback state to the same value, so the
        // bar sees one state whichever it reads; GetVideoLiveInfo(kWindow) is dereferenced
        // unchecked, so the window's live info must already exist.
        Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = menu;
        GetVideoLiveInfo(kWindow)->playStatus = playState;
        SetGlobalPlaybackState(playState);
        SetGlobalPlaybackSpeed(speed);
    }
    // isHidden reports only an explicit hide, so the result does not depend on whether the bar
    // itself is on screen; the bars built per case in VisibilityByPagePlayStateAndCapabilities are
    // never shown.
    QStringList shown() const
    {
        QStringList names;
        for (const char* name : kControls) {
            // findChild is dereferenced unchecked, so every name in kControls must exist in the
            // bar.
            if (!bar->findChild<QWidget*>(QLatin1String(name))->isHidden())
                names << QLatin1String(name);
        }
        return names;
    }
    // Returns nullptr when no child has that name and type; callers dereference the result
    // directly.
    template <typename T = QPushButton> T* control(const char* name) const
    {
        return bar->findChild<T*>(QLatin1String(name));
    }

    // Replaced once per case by VisibilityByPagePlayStateAndCapabilities, and reset by TearDown.
    std::unique_ptr<WgtVideoControl> bar;
};

// The bar as SetUp built it, before any refresh: no camera info has been stored for kCamera, and
// only the idle set of controls shows.
TEST_F(ControlBarTest, StartState)
{
    EXPECT_EQ(shown(),
        (QStringList {
            QStringLiteral("m_btnLive"), QStringLiteral("pBtn_Quality"), QStringLiteral("wgt_SplitScreenMode") }));
    EXPECT_EQ(bar->height(), 60);
    EXPECT_EQ(control<QLabel>("label_screen")->text(), QStringLiteral("直播"));
    EXPECT_TRUE(control<QLabel>("deviceName")->isHidden());
    // Volume 0 goes with the mute button checked, the same pairing
    // SelectingAWindowShowsItsVolumeWithoutChangingIt checks after a refresh.
    EXPECT_TRUE(control("pBtn_Vol")->isChecked());
    EXPECT_EQ(control<QSlider>("sld_Vol")->value(), 0);
    EXPECT_EQ(control("pBtn_Quality")->text(), QStringLiteral("清晰度")) << "no camera, no quality";
    EXPECT_FALSE(control("pBtn_Zoom")->isHidden());
    EXPECT_EQ(control("m_btnLive")->toolTip(), QStringLiteral("停止"));
    EXPECT_EQ(control("m_btnPlayBack")->toolTip(), QStringLiteral("暂停"));
    EXPECT_TRUE(control("m_btnPlayBack")->isCheckable());
    EXPECT_EQ(control("pBtn_Download")->property("downloading"), QVariant(false));
}

TEST_F(ControlBarTest, VisibilityByPagePlayStateAndCapabilities)
{
    struct Case {
        int menu;
        int playState;
        bool talk;
        bool ptz;
        QStringList shown;
        const char* badge;
    };
    const QStringList liveIdle { "m_btnLive", "pBtn_Quality", "wgt_SplitScreenMode" };
    // On the live page only state 3 adds screenshot and record, and talk and PTZ each follow their
    // own capability flag; on the playback page states 0 and 2 show nothing, and state 6 drops the
    // speed button that state 3 shows.
    const Case cases[] = {
        { 0, 0, true, true, liveIdle, "直播" },
        { 0, 2, true, true, liveIdle, "直播" },
        { 0, 6, true, true, liveIdle, "直播" },
        { 0, 3, false, false, { "m_btnLive", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Quality", "wgt_SplitScreenMode" },
            "直播" },
        { 0, 3, true, false,
            { "m_btnLive", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Talk", "pBtn_Quality", "wgt_SplitScreenMode" },
            "直播" },
        { 0, 3, false, true,
            { "m_btnLive", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Ptz", "pBtn_Quality", "wgt_SplitScreenMode" },
            "直播" },
        { 0, 3, true, true,
            { "m_btnLive", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Talk", "pBtn_Ptz", "pBtn_Quality",
                "wgt_SplitScreenMode" },
            "直播" },
        { 1, 0, true, true, {}, "回放" },
        { 1, 2, true, true, {}, "回放" },
        { 1, 3, true, true, { "m_btnPlayBack", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Speed" }, "回放" },
        { 1, 6, true, true, { "m_btnPlayBack", "pBtn_ScreenShot", "pBtn_Record" }, "回放" },
        // Other pages leave the function buttons as they were and hide the layout chooser.
        { 2, 3, true, true, { "m_btnLive", "pBtn_Quality" }, "直播" },
    };
    for (const Case& c : cases) {
        // A fresh bar per case means nothing a previous case showed carries over; the last case
        // depends on this, since other pages keep the buttons as they were.
        bar = std::make_unique<WgtVideoControl>();
        // The camera info is rewritten after the bar is built and before the refresh, so the
        // refresh is what reads the flags.
        camera(c.talk, c.ptz);
        state(c.menu, c.playState);
        bar->slotVideoInfoChange();
        // The label names the failing case in the test output.
        const QString label
            = QStringLiteral("menu %1 state %2 talk %3 ptz %4").arg(c.menu).arg(c.playState).arg(c.talk).arg(c.ptz);
        EXPECT_EQ(shown(), c.shown) << label.toStdString();
        EXPECT_EQ(control<QLabel>("label_screen")->text(), QString::fromUtf8(c.badge)) << label.toStdString();
    }
}

TEST_F(ControlBarTest, PlaybackSpeedAndVolumeControls)
{
    // Disabled first, so that seeing them enabled at 1x proves the refresh turned them back on.
    control<QSlider>("sld_Vol")->setEnabled(false);
    control("pBtn_Vol")->setEnabled(false);
    state(1, PLAY_STATUS_PLAYING, VIDEO_SPEED_DOUBLE);
    bar->slotVideoInfoChange();
    EXPECT_EQ(control("pBtn_Speed")->text(), QStringLiteral("2x"));
    EXPECT_FALSE(control<QSlider>("sld_Vol")->isEnabled()); // the player keeps itself muted above 1x
    state(1, PLAY_STATUS_PLAYING, VIDEO_SPEED_NORMAL);
    bar->slotVideoInfoChange();
    EXPECT_EQ(control("pBtn_Speed")->text(), QStringLiteral("1x"));
    EXPECT_TRUE(control<QSlider>("sld_Vol")->isEnabled());
    EXPECT_TRUE(control("pBtn_Vol")->isEnabled());

    // A saved playback recording brings the speed back; on the live page it does not.
    control("pBtn_Speed")->hide();
    emit hub().signalUIOpenAlreadySaveFile(QString(), QString());
    EXPECT_FALSE(control("pBtn_Speed")->isHidden());
    // After a refresh on the live page, the same signal leaves speed hidden and quality shown.
    state(0, PLAY_STATUS_PLAYING);
    bar->slotVideoInfoChange();
    emit hub().signalUIOpenAlreadySaveFile(QString(), QString());
    EXPECT_TRUE(control("pBtn_Speed")->isHidden());
    EXPECT_FALSE(control("pBtn_Quality")->isHidden());
}

TEST_F(ControlBarTest, SelectingAWindowShowsItsVolumeWithoutChangingIt)
{
    camera(false, false);
    int volumeChanges = 0;
    // valueChanged fires on every change of value, and the slider goes 0 to 50 to 0, so a count of
    // zero means the bar moves the slider without letting the signal out.
    QObject::connect(control<QSlider>("sld_Vol"), &QSlider::valueChanged, [&volumeChanges] { ++volumeChanges; });
    state(0, PLAY_STATUS_PLAYING);
    SetVideoLiveVolume(kWindow, 50);
    // Emitted through the hub rather than calling the slot, so this also checks the bar is
    // connected to signalVideoInfoChange.
    emit hub().signalVideoInfoChange();
    EXPECT_EQ(control<QSlider>("sld_Vol")->value(), 50);
    EXPECT_FALSE(control("pBtn_Vol")->isChecked());
    EXPECT_EQ(control("pBtn_Vol")->toolTip(), QStringLiteral("关闭声音"));

    SetVideoLiveVolume(kWindow, 0);
    emit hub().signalVideoInfoChange();
    EXPECT_EQ(control<QSlider>("sld_Vol")->value(), 0);
    EXPECT_TRUE(control("pBtn_Vol")->isChecked());
    EXPECT_EQ(control("pBtn_Vol")->toolTip(), QStringLiteral("打开声音"));
    // Neither the player nor the usage counts hear of a mere selection.
    EXPECT_EQ(volumeChanges, 0);
    // The live info still holds the 0 this test stored, so the bar wrote no volume of its own
    // back.
    EXPECT_EQ(GetVideoLiveInfo(kWindow)->volume, 0);
    EXPECT_TRUE(drainUsage().isEmpty());
}

TEST_F(ControlBarTest, CapabilitiesArrivingForTheSelectedDevice)
{
    camera(false, false);
    state(0, PLAY_STATUS_PLAYING);
    bar->slotVideoInfoChange();
    EXPECT_TRUE(control("pBtn_Talk")->isHidden());

    camera(true, true);
    // A report for a different id leaves talk hidden even though the cache now allows it; only
    // kCamera's id makes the bar reread capabilities.
    emit hub().signalGotIdNow(QStringLiteral("another-device"));
    EXPECT_TRUE(control("pBtn_Talk")->isHidden());
    emit hub().signalGotIdNow(kCamera);
    EXPECT_FALSE(control("pBtn_Talk")->isHidden());
    EXPECT_FALSE(control("pBtn_Ptz")->isHidden());
}

TEST_F(ControlBarTest, AnEmptySelectedCellLeavesNothingToActOn)
{
    camera(true, true);
    state(0, PLAY_STATUS_PLAYING);
    bar->slotVideoInfoChange();
    EXPECT_FALSE(control<QLabel>("deviceName")->isHidden());
    EXPECT_TRUE(control("pBtn_Quality")->isEnabled());

    // kWindow + 1 has no device set, so after this selection the bar has no camera to act on.
    const int empty = kWindow + 1;
    core().setSelectedWindow(empty);
    bar->slotVideoInfoChange();
    // The idle set comes back even though the camera supports talk and PTZ.
    EXPECT_EQ(shown(),
        (QStringList {
            QStringLiteral("m_btnLive"), QStringLiteral("pBtn_Quality"), QStringLiteral("wgt_SplitScreenMode") }));
    EXPECT_TRUE(control<QLabel>("deviceName")->isHidden());
    EXPECT_FALSE(control("pBtn_Quality")->isEnabled());
    EXPECT_FALSE(control<QSlider>("sld_Vol")->isEnabled());
    EXPECT_FALSE(control("pBtn_Vol")->isEnabled());

    // Reselecting restores enabled controls and PTZ, so the disabling follows the selection and is
    // not kept.
    core().setSelectedWindow(kWindow);
    bar->slotVideoInfoChange();
    EXPECT_TRUE(control("pBtn_Quality")->isEnabled());
    EXPECT_TRUE(control<QSlider>("sld_Vol")->isEnabled());
    EXPECT_FALSE(control("pBtn_Ptz")->isHidden());
    // The refresh may have made live info for the empty window, and TearDown removes only
    // kWindow's.
    RemoveVideoLiveInfo(empty);
}

TEST_F(ControlBarTest, EveryControlFitsTheBarOfTheSmallestWindow)
{
    // The live page of a 900 x 600 window: less its 10 px margins, the 200 px device panel and the splitter's handle.
    constexpr int kNarrowest = 900 - 2 * 10 - 200 - 1;
    const QString longName = QStringLiteral("仓库东侧通道二号摄像机（夜视）");
    camera(true, true, longName);
    state(0, PLAY_STATUS_PLAYING);
    // The resize comes before the refresh and processEvents, so the layout and the elision are
    // worked out at the narrow width before any geometry is read.
    bar->resize(kNarrowest, 60);
    bar->slotVideoInfoChange();
    QApplication::processEvents();

    EXPECT_LE(bar->minimumSizeHint().width(), kNarrowest);
    // Each control's rectangle, in bar coordinates, must lie inside the bar and miss every
    // rectangle recorded before it; a control that is not visible stops the test, since its
    // geometry would mean nothing.
    QList<QRect> taken;
    for (const char* name : { "deviceName", "m_btnLive", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Talk", "pBtn_Ptz",
             "label_screen", "pBtn_Vol", "sld_Vol", "pBtn_Quality", "pBtn_Zoom", "wgt_SplitScreenMode" }) {
        const QWidget* widget = control<QWidget>(name);
        ASSERT_TRUE(widget->isVisible()) << name;
        const QRect place(widget->mapTo(bar.get(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(bar->rect().contains(place)) << name;
        for (const QRect& other : taken)
            EXPECT_FALSE(place.intersects(other)) << name;
        taken << place;
    }
    // Each layout button keeps its 32 x 25 size and stays inside the bar at 679 px.
    for (QPushButton* split : control<QWidget>("wgt_SplitScreenMode")->findChildren<QPushButton*>()) {
        EXPECT_EQ(split->size(), QSize(32, 25));
        EXPECT_TRUE(bar->rect().contains(QRect(split->mapTo(bar.get(), QPoint(0, 0)), split->size())));
    }
    for (const char* square : { "m_btnLive", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Talk", "pBtn_Ptz" })
        EXPECT_EQ(control(square)->width(), 40) << square; // what the style sheet gives them at any width
    // The name gives way, elided, and gets its room back when the bar widens.
    auto* label = control<QLabel>("deviceName");
    const QString narrow = label->text();
    // U+2026 is the ellipsis, so the long name was cut to fit.
    EXPECT_TRUE(narrow.contains(QChar(0x2026)));
    bar->resize(1400, 60);
    QApplication::processEvents();
    // At 1400 px the name label has its full 120 px and shows more text than at the narrow width.
    EXPECT_EQ(label->width(), 120);
    EXPECT_GT(label->text().size(), narrow.size());
    EXPECT_EQ(control<QLabel>("label_screen")->width(), 180);
}

TEST_F(ControlBarTest, RefreshDuringADeviceListRefreshLeavesTheDeviceAlone)
{
    camera(true, true, QStringLiteral("前门"));
    state(0, PLAY_STATUS_PLAYING);
    bar->slotVideoInfoChange();
    // The tooltip wraps the name in a span.
    EXPECT_EQ(control<QLabel>("deviceName")->toolTip(), QStringLiteral("<span>前门</span>"));

    // The cache now holds a new name without talk or PTZ, and the window is loading, when the
    // device-list refresh arrives.
    camera(false, false, QStringLiteral("后门"));
    state(0, PLAY_STATUS_LOADING);
    emit hub().signalRefreshDeviceList();
    bar->slotVideoInfoChange();
    // The play state's controls follow; name, talk and PTZ keep what they showed.
    EXPECT_TRUE(control("pBtn_ScreenShot")->isHidden());
    EXPECT_FALSE(control("pBtn_Talk")->isHidden());
    EXPECT_FALSE(control("pBtn_Ptz")->isHidden());
    EXPECT_EQ(control<QLabel>("deviceName")->toolTip(), QStringLiteral("<span>前门</span>"));
    // The next refresh, with the window playing again, shows the new name and hides talk.
    state(0, PLAY_STATUS_PLAYING);
    bar->slotVideoInfoChange(); // once only
    EXPECT_EQ(control<QLabel>("deviceName")->toolTip(), QStringLiteral("<span>后门</span>"));
    EXPECT_TRUE(control("pBtn_Talk")->isHidden());
}

TEST_F(ControlBarTest, DeviceNameIsPlainElidedTextWithTheWholeNameInItsTip)
{
    QLabel* label = control<QLabel>("deviceName");
    const QString longName = QStringLiteral("仓库东侧通道二号摄像机（夜视）");
    // The name is set directly; no camera info is needed.
    bar->_SetDeviceType(longName);
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(label->text().contains(QChar(0x2026)));
    // The elision keeps the first and last characters, so the cut falls inside the name.
    EXPECT_TRUE(label->text().startsWith(longName.left(1)));
    EXPECT_TRUE(label->text().endsWith(longName.right(1)));
    // The text leaves at least 20 px of the label's width free.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() - 20);
    EXPECT_EQ(label->toolTip(), QStringLiteral("<span>%1</span>").arg(longName));

    // A name from a sharer shows as written, never as markup.
    bar->_SetDeviceType(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>x</b>"));
    // The tooltip is rich text, so the name is HTML-escaped inside the span and shows as written
    // there too.
    EXPECT_EQ(label->toolTip(), QStringLiteral("<span>&lt;b&gt;x&lt;/b&gt;</span>"));

    emit hub().signal_setDeviceNameLabel(QString()); // the window was stopped
    EXPECT_TRUE(label->isHidden());
}

TEST_F(ControlBarTest, HubReportsThatSetButtonStates)
{
    // Only the hub signal enables or disables the live button here; no refresh runs.
    emit hub().signalUIStopAllEnable(false);
    EXPECT_FALSE(control("m_btnLive")->isEnabled());
    emit hub().signalUIStopAllEnable(true);
    EXPECT_TRUE(control("m_btnLive")->isEnabled());

    // Both quality signals set the button text without a refresh.
    emit hub().signalVideoQualityChanged(ZR_VIDEO_QUALITY_FHD);
    EXPECT_EQ(control("pBtn_Quality")->text(), QStringLiteral("超清"));
    emit hub().signalChangeVideoQuality(0);
    EXPECT_EQ(control("pBtn_Quality")->text(), QStringLiteral("标清"));

    control("pBtn_Record")->setChecked(true);
    // The stop-record signal unchecks the record button that was checked by hand.
    emit hub().signalChangeStopRecordBtn();
    EXPECT_FALSE(control("pBtn_Record")->isChecked());

    // Log-out puts the function buttons back.
    camera(true, true);
    state(0, PLAY_STATUS_PLAYING);
    bar->slotVideoInfoChange();
    // After a refresh that showed talk, PTZ, screenshot and record, this signal alone returns the
    // idle set and hides the name, with no refresh following.
    emit hub().signalInitControlWgt();
    EXPECT_EQ(shown(),
        (QStringList {
            QStringLiteral("m_btnLive"), QStringLiteral("pBtn_Quality"), QStringLiteral("wgt_SplitScreenMode") }));
    EXPECT_TRUE(control<QLabel>("deviceName")->isHidden());
}

} // namespace
