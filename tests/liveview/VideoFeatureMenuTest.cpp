// The right-click menu of a grid cell: its entries, their sizes and texts,
// and that every entry acts on the window the menu was opened for.
#include "LiveviewTestSupport.h"

#include "foundation/CSignalCtrlMsg.h"
#include "liveview/PopupVideoFeature.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"

#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vntest::core;
using vntest::hub;

// Window 1 plays kSelected and is the selected window, while window 3 plays kClicked and is the
// one the menu is opened for. Each test can therefore tell an action on the right-clicked window
// from one on the selected window.
class VideoFeatureMenuTest : public vntest::LiveviewTest {
protected:
    void SetUp() override
    {
        LiveviewTest::SetUp();
        vntest::startCore();
        addCamera(kSelected, 0, QStringLiteral("门口"));
        addCamera(kClicked, 3, QStringLiteral("仓库"));
        playIn(1, kSelected);
        playIn(3, kClicked);
        // The selected window is set to 1, which differs from the menu's window 3. A later check
        // that the selection is still 1 or has moved to 3 then shows which window an entry
        // touched.
        core().setSelectedWindow(1);
        // The menu is a child of this widget, so the popup's visibility is what the tests check
        // after a click hides the menu.
        popup = std::make_unique<QWidget>();
        menu = new PopupVideoFeature(popup.get());
        popup->show();
        // The menu is bound to window 3 only after both windows are playing, so its entries start
        // in the playing state.
        menu->setIndex(3);
        // Discards the usage records made while setting up, so each test's drainUsage sees only
        // its own clicks.
        drainUsage();
    }
    void TearDown() override
    {
        // Deleting the popup also deletes the menu, its Qt child, before the live info of the
        // windows goes away.
        popup.reset();
        // Window 7, cleared in one test, has no live info to remove; only windows 1 and 3 are
        // filled here.
        for (int window : { 1, 3 })
            RemoveVideoLiveInfo(window);
        LiveviewTest::TearDown();
    }

    // Marks a window as playing in the live info store and in the core, and binds it to a device
    // id.
    static void playIn(int window, const QString& id)
    {
        SetLiveDeviceId(window, id);
        SetLivePlayState(window, true);
        core().setPlayingFlag(window, true);
    }
    // findChild returns nullptr for an unknown name, and the tests dereference the result
    // directly, so a renamed button crashes the test.
    QPushButton* button(const char* name) const { return menu->findChild<QPushButton*>(QLatin1String(name)); }

    static inline const QString kSelected = QStringLiteral("menu-selected-01");
    static inline const QString kClicked = QStringLiteral("menu-clicked-03");
    std::unique_ptr<QWidget> popup;
    PopupVideoFeature* menu = nullptr;
};

// On a playing window, the four entries show their texts and are enabled, and the flow entry is
// hidden.
TEST_F(VideoFeatureMenuTest, FourEntriesOnAPlayingWindow)
{
    EXPECT_EQ(button("pBtn_Stop")->text(), QStringLiteral("停止"));
    EXPECT_EQ(button("pBtn_FullScreen")->text(), QStringLiteral("全屏显示"));
    EXPECT_EQ(button("pBtn_Mute")->text(), QStringLiteral("关闭声音"));
    EXPECT_EQ(button("pBtn_Setting")->text(), QStringLiteral("设置"));
    EXPECT_TRUE(button("pBtn_Flow")->isHidden());
    // The menu's width follows its widest text. For example, a widest text of 60 px gives an
    // expected size of 133 x 162.
    int widest = 0;
    for (const char* name : { "pBtn_Stop", "pBtn_FullScreen", "pBtn_Mute", "pBtn_Setting" }) {
        EXPECT_TRUE(button(name)->isEnabled()) << name;
        widest = qMax(widest, button(name)->fontMetrics().horizontalAdvance(button(name)->text()));
    }
    EXPECT_EQ(menu->size(), QSize(widest + 73, 162));

    // The full-screen entry's text follows setFullScreen in both directions.
    menu->setFullScreen(true);
    EXPECT_EQ(button("pBtn_FullScreen")->text(), QStringLiteral("退出全屏"));
    menu->setFullScreen(false);
    EXPECT_EQ(button("pBtn_FullScreen")->text(), QStringLiteral("全屏显示"));
}

TEST_F(VideoFeatureMenuTest, IdleWindowOffersOnlyFullScreen)
{
    // Window 7 has no live info, so binding the menu to it gives an idle window.
    RemoveVideoLiveInfo(7);
    menu->setIndex(7);
    EXPECT_FALSE(button("pBtn_Stop")->isEnabled());
    EXPECT_FALSE(button("pBtn_Mute")->isEnabled());
    EXPECT_FALSE(button("pBtn_Setting")->isEnabled());
    EXPECT_TRUE(button("pBtn_FullScreen")->isEnabled());
    // Greyed entries keep their rows.
    EXPECT_EQ(menu->height(), 162);
    // Binding back to playing window 3 enables the entries again.
    menu->setIndex(3);
    EXPECT_TRUE(button("pBtn_Setting")->isEnabled());
}

TEST_F(VideoFeatureMenuTest, StopEndsTheRightClickedWindowOnly)
{
    // Stop acts on window 3 even though window 1 is selected.
    button("pBtn_Stop")->click();
    EXPECT_FALSE(core().getPlayingFlag(3));
    EXPECT_TRUE(core().getPlayingFlag(1));
    // Any entry's click hides the popup as well as acting.
    EXPECT_FALSE(popup->isVisible());
    // Each entry records one usage event.
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_right_click_stop") });
}

TEST_F(VideoFeatureMenuTest, SoundEntrySwitchesTheRightClickedWindow)
{
    QSignalSpy mute(&hub(), &CSignalCtrlMsg::signalVoiceButtonMuteChange);
    QSignalSpy refresh(&hub(), &CSignalCtrlMsg::signalVideoInfoChange);
    int selectedAtMute = -1;
    // Records the selected window at the moment the mute signal fires. This shows that the
    // selection moved before the signal was sent.
    QObject::connect(&hub(), &CSignalCtrlMsg::signalVoiceButtonMuteChange, popup.get(),
        [&selectedAtMute] { selectedAtMute = core().getSelectedWindow(); });

    // A volume of 50 means the sound is on, so the entry offers to turn it off. setIndex re-reads
    // the volume.
    SetVideoLiveVolume(3, 50);
    menu->setIndex(3);
    button("pBtn_Mute")->click();
    ASSERT_EQ(mute.count(), 1);
    // The signal's first argument is true for turning the sound off.
    EXPECT_TRUE(mute.at(0).at(0).toBool());
    // The control bar switches the selected window's sound: that is now this one.
    EXPECT_EQ(selectedAtMute, 3);
    EXPECT_EQ(core().getSelectedDeviceId(), kClicked);
    // The refresh comes from moving the selection from 1 to 3.
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_right_click_mute") });

    // Switching the sound back on is no mute.
    SetVideoLiveVolume(3, 0);
    // Volume 0 makes the menu offer to switch the sound on.
    menu->setIndex(3);
    EXPECT_EQ(button("pBtn_Mute")->text(), QStringLiteral("开启声音"));
    button("pBtn_Mute")->click();
    ASSERT_EQ(mute.count(), 2);
    // false asks for the sound to be switched on.
    EXPECT_FALSE(mute.at(1).at(0).toBool());
    EXPECT_EQ(refresh.count(), 1); // already selected
    // Switching the sound on records no usage event, unlike turning it off.
    EXPECT_TRUE(drainUsage().isEmpty());
}

TEST_F(VideoFeatureMenuTest, SettingOpensTheRightClickedDevice)
{
    QStringList asked;
    // The settings request carries three strings. They are joined with "|" so that a single
    // comparison checks all three.
    QObject::connect(&hub(), &CSignalCtrlMsg::signalShowSettings, popup.get(),
        [&asked](std::string id, std::string channel, std::string did) {
            asked << QString::fromStdString(id + "|" + channel + "|" + did);
        });
    // Settings first takes the view back from full screen.
    QSignalSpy normal(menu, &PopupVideoFeature::signalShowNormalScreen);
    button("pBtn_Setting")->click();
    EXPECT_EQ(normal.count(), 1);
    // Only the device id is filled, so the joined text ends in two bars, as in
    // "menu-clicked-03||".
    EXPECT_EQ(asked, QStringList { kClicked + QStringLiteral("||") });
    EXPECT_FALSE(popup->isVisible());
    // Unlike the sound entry, settings leaves the selection on window 1.
    EXPECT_EQ(core().getSelectedWindow(), 1);
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_right_click_set") });
}

TEST_F(VideoFeatureMenuTest, FullScreenEntryAndTheBarsMuteReport)
{
    // The full-screen entry only signals; it records its own usage event.
    QSignalSpy full(menu, &PopupVideoFeature::signalFullScreen);
    button("pBtn_FullScreen")->click();
    EXPECT_EQ(full.count(), 1);
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_right_click_full_screen") });

    // The bar's mute report drives the menu's sound text: true gives the switch-on text and false
    // gives the switch-off text.
    emit hub().signalNotifyPopVideoTip(true);
    EXPECT_EQ(button("pBtn_Mute")->text(), QStringLiteral("开启声音"));
    emit hub().signalNotifyPopVideoTip(false);
    EXPECT_EQ(button("pBtn_Mute")->text(), QStringLiteral("关闭声音"));
}

} // namespace
