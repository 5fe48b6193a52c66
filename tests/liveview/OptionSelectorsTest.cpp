// The layout chooser and the three popup choosers: what reaches the media core
// or the host, what is offered per device, and that a choice set by code is
// told to no one.
#include "LiveviewTestSupport.h"

#include "cloud/ZRHttpData.h"
#include "liveview/WgtSelectTimeLine.h"
#include "liveview/WgtSplitScreenMode.h"
#include "media/VideoLiveInfo.h"
#include "uikit/WgtPopup.h"
#include "videocell/ChoiceGroup.h"
#include "videocell/WgtSelectVideoQuality.h"
#include "videocell/WgtSelectVideoSpeed.h"

#include <QButtonGroup>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using vntest::core;
using vntest::hub;

// The window selectDevice binds the device to and selects; TearDown removes its live info.
constexpr int kWindow = 2;

class OptionSelectorsTest : public vntest::LiveviewTest {
protected:
    // QSignalSpy stores signal arguments as QVariant, which needs these enums registered;
    // chosen.at(0).at(0).value<ZR_VIDEO_QUALITY_E>() depends on it.
    static void SetUpTestSuite()
    {
        qRegisterMetaType<SPLIT_SCREEN_MODE>("SPLIT_SCREEN_MODE");
        qRegisterMetaType<ZR_VIDEO_QUALITY_E>("ZR_VIDEO_QUALITY_E");
    }
    void SetUp() override
    {
        LiveviewTest::SetUp();
        // Every test starts with a non-empty phone;
        // LogoutGoesBackToOneCellWithoutStoringOrCounting empties it as the core's log-out leaves
        // it.
        Base::CSingleton<ZRHttpData>::Instance().setPhone(QStringLiteral("13800001111"));
    }
    void TearDown() override
    {
        RemoveVideoLiveInfo(kWindow);
        core().setSelectedWindow(0);
        LiveviewTest::TearDown();
    }

    // Makes the device (none when empty) that of the selected window.
    static void selectDevice(const QString& id)
    {
        // An empty id still selects the window, which the no-device cases rely on.
        SetLiveDeviceId(kWindow, id);
        core().setSelectedWindow(kWindow);
    }

    // The texts of the shown choices, top to bottom.
    static QStringList shownChoices(const QWidget* chooser)
    {
        QStringList texts;
        // The layout must be named vLayout_Main; spacer items have no widget and are skipped, and
        // every widget is cast unchecked to QPushButton.
        const QLayout* layout = chooser->findChild<QLayout*>(QStringLiteral("vLayout_Main"));
        for (int i = 0; i < layout->count(); ++i) {
            const QWidget* widget = layout->itemAt(i)->widget();
            // isHidden looks only at an explicit hide, so this works while the popup is closed.
            if (widget && !widget->isHidden())
                texts << static_cast<const QPushButton*>(widget)->text();
        }
        return texts;
    }
    static QAbstractButton* choice(const QWidget* chooser, int id)
    {
        // Takes the first QButtonGroup found; ids are the enum values of the choices.
        return chooser->findChild<QButtonGroup*>()->button(id);
    }
};

TEST_F(OptionSelectorsTest, LayoutChooserSendsTheUsersChoiceOnce)
{
    // The layout is set before the chooser exists, and the queue is drained afterwards, so only
    // what the chooser does is counted.
    core().SetCurrentSplitScreenMode(2);
    drainUsage();
    WgtSplitScreenMode chooser;
    EXPECT_EQ(chooser.width(), 188);
    EXPECT_TRUE(chooser.modes()->button(2)->isChecked());
    EXPECT_TRUE(drainUsage().isEmpty()); // showing the current layout sends nothing

    QSignalSpy changes(&hub(), &CSignalCtrlMsg::signalSplitScreenModeChange);
    // A new layout goes to the core, reaches the hub once and is counted once.
    chooser.modes()->button(3)->click();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(core().getSplitScreenMode(), 3);
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_9_screen") });

    chooser.modes()->button(3)->click(); // already the layout
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(drainUsage().isEmpty());
}

TEST_F(OptionSelectorsTest, LayoutSetElsewhereIsOnlyShown)
{
    core().SetCurrentSplitScreenMode(1);
    WgtSplitScreenMode chooser;
    drainUsage();
    QSignalSpy changes(&hub(), &CSignalCtrlMsg::signalSplitScreenModeChange);
    // A raise by the grid or a restore at login goes through the core once and is not the user's choice.
    core().SetCurrentSplitScreenMode(4, VnCore::LayoutOrigin::Client);
    EXPECT_TRUE(chooser.modes()->button(4)->isChecked());
    core().SetCurrentSplitScreenMode(3, VnCore::LayoutOrigin::Restored);
    EXPECT_TRUE(chooser.modes()->button(3)->isChecked());
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(drainUsage().isEmpty());
    emit hub().signalSplitScreenModeChange(static_cast<SPLIT_SCREEN_MODE>(7)); // no such layout
    // The unknown layout is ignored and 3 stays checked.
    EXPECT_TRUE(chooser.modes()->button(3)->isChecked());
}

TEST_F(OptionSelectorsTest, LogoutGoesBackToOneCellWithoutStoringOrCounting)
{
    core().SetCurrentSplitScreenMode(3);
    WgtSplitScreenMode chooser;
    drainUsage();
    Base::CSingleton<ZRHttpData>::Instance().setPhone(QString()); // as the core's log-out leaves it
    QSignalSpy changes(&hub(), &CSignalCtrlMsg::signalSplitScreenModeChange);
    // The chooser goes back to one cell and the core follows, with one hub signal and no usage
    // event.
    emit hub().signalLogout();
    EXPECT_TRUE(chooser.modes()->button(1)->isChecked());
    EXPECT_EQ(core().getSplitScreenMode(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(drainUsage().isEmpty());
    emit hub().signalLogout(); // one cell already
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(OptionSelectorsTest, QualitiesOfferedPerDevice)
{
    // addCamera returns a copy, so supports4K and videoQualities reach the cache only through the
    // second SetCameraInfo.
    CameraInfo sdk4k = addCamera(QStringLiteral("q-sdk-4k"), 0);
    sdk4k.supports4K = true;
    SetCameraInfo(sdk4k.deviceId, sdk4k);
    addCamera(QStringLiteral("q-sdk"), 0);
    CameraInfo zr = addCamera(QStringLiteral("q-zr"), 3);
    zr.videoQualities = { ZR_VIDEO_QUALITY_SD, ZR_VIDEO_QUALITY_FHD };
    SetCameraInfo(zr.deviceId, zr);

    struct Case {
        QString device;
        QStringList shown;
        int height;
    };
    // The height is 60 px per shown choice, 3 giving 180 and 2 giving 120; the factory-3 camera
    // shows just its own list, and no device gives the plain two.
    const Case cases[] = {
        { QStringLiteral("q-sdk-4k"), { QStringLiteral("超清"), QStringLiteral("高清"), QStringLiteral("标清") }, 180 },
        { QStringLiteral("q-sdk"), { QStringLiteral("高清"), QStringLiteral("标清") }, 120 },
        { QStringLiteral("q-zr"), { QStringLiteral("超清"), QStringLiteral("标清") }, 120 },
        { QString(), { QStringLiteral("高清"), QStringLiteral("标清") }, 120 },
    };
    WgtPopup<WgtSelectVideoQuality> popup(nullptr, 5);
    for (const Case& c : cases) {
        selectDevice(c.device);
        // The options are rebuilt by this explicit call after each selection.
        popup.content()->UpdateQualityOptions();
        EXPECT_EQ(shownChoices(popup.content()), c.shown) << c.device.toStdString();
        EXPECT_EQ(popup.content()->height(), c.height) << c.device.toStdString();
    }
}

TEST_F(OptionSelectorsTest, AQualityChoiceClosesThePopupAndOnlyANewOneIsAnnouncedAndCounted)
{
    WgtPopup<WgtSelectVideoQuality> popup(nullptr, 5);
    WgtSelectVideoQuality* chooser = popup.content();
    QSignalSpy chosen(chooser, &WgtSelectVideoQuality::signalSwitchVideoQuality);
    // Setting the quality by code checks it without emitting.
    chooser->SetVideoQuality(ZR_VIDEO_QUALITY_HD);
    EXPECT_TRUE(choice(chooser, ZR_VIDEO_QUALITY_HD)->isChecked());
    EXPECT_EQ(chosen.count(), 0);

    popup.show();
    // Clicking the checked quality closes the popup without announcing or counting anything.
    choice(chooser, ZR_VIDEO_QUALITY_HD)->click(); // the current one: nothing to change
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(drainUsage().isEmpty());
    popup.show();
    choice(chooser, ZR_VIDEO_QUALITY_SD)->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<ZR_VIDEO_QUALITY_E>(), ZR_VIDEO_QUALITY_SD);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(drainUsage(), QStringList { QStringLiteral("pcpersonal_live_clarity") });

    // A camera whose quality is not known: nothing checked, and any choice is a change.
    chooser->SetVideoQuality(-1);
    EXPECT_EQ(chooser->choices()->checkedButton(), nullptr);
    EXPECT_EQ(chosen.count(), 1);
    popup.show();
    // After -1, choosing SD counts as a change even though SD was the last choice.
    choice(chooser, ZR_VIDEO_QUALITY_SD)->click();
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).value<ZR_VIDEO_QUALITY_E>(), ZR_VIDEO_QUALITY_SD);
    // Leaves the queue empty after the usage event this click queued.
    drainUsage();
}

TEST_F(OptionSelectorsTest, MemoryCardOnlyForDevicesOfTheProvidersSdk)
{
    addCamera(QStringLiteral("t-sdk"), 0);
    addCamera(QStringLiteral("t-zr"), 3);
    WgtPopup<WgtSelectTimeLine> popup(nullptr, 5);
    WgtSelectTimeLine* chooser = popup.content();
    QAbstractButton* card = choice(chooser, VIEW_TIMELINE_SD_CARD);
    // Both choices are shown whatever the device; only the card's state changes.
    EXPECT_EQ(shownChoices(chooser), (QStringList { QStringLiteral("云端"), QStringLiteral("存储卡") }));

    // For the factory-3 device and for no device, the card is not checkable and is greyed, checked
    // after each show.
    for (const QString& device : { QStringLiteral("t-zr"), QString() }) {
        selectDevice(device);
        popup.show();
        EXPECT_FALSE(card->isCheckable()) << device.toStdString();
        EXPECT_EQ(card->styleSheet(), QStringLiteral("background-color:#f2f2f2;"));
        popup.hide();
    }

    std::vector<int> chosen;
    QObject::connect(
        chooser, &WgtSelectTimeLine::signalTimeLine, [&chosen](VIEW_TIMELINE_TYPE_E t) { chosen.push_back(t); });
    selectDevice(QStringLiteral("t-zr"));
    popup.show();
    card->click(); // greyed: nothing, and the popup stays
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(popup.isVisible());
    popup.hide();

    selectDevice(QStringLiteral("t-sdk"));
    // Setting cloud by code emits nothing.
    chooser->SetTimeLine(VIEW_TIMELINE_CLOUD);
    popup.show();
    EXPECT_TRUE(card->isCheckable());
    EXPECT_TRUE(card->styleSheet().isEmpty());
    EXPECT_TRUE(chosen.empty());
    // On a factory-0 device the card is checkable; clicking it emits once and closes the popup.
    card->click();
    EXPECT_EQ(chosen, std::vector<int> { VIEW_TIMELINE_SD_CARD });
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(OptionSelectorsTest, SpeedAnswersThePressOfAnotherSpeed)
{
    WgtPopup<WgtSelectVideoSpeed> popup(nullptr, 5);
    WgtSelectVideoSpeed* chooser = popup.content();
    std::vector<int> chosen;
    QObject::connect(
        chooser, &WgtSelectVideoSpeed::signalSwitchVideoSpeed, [&chosen](VIDEO_SPEED s) { chosen.push_back(s); });
    EXPECT_EQ(shownChoices(chooser),
        (QStringList { QStringLiteral("0.25x"), QStringLiteral("0.5x"), QStringLiteral("1x"), QStringLiteral("2x"),
            QStringLiteral("4x") }));

    // The hub signal checks the speed without emitting signalSwitchVideoSpeed.
    emit hub().signal_setPlaybackSpeed(VIDEO_SPEED_NORMAL);
    EXPECT_TRUE(choice(chooser, VIDEO_SPEED_NORMAL)->isChecked());
    popup.show();
    choice(chooser, VIDEO_SPEED_NORMAL)->click();
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(popup.isVisible()); // the press closes it all the same

    popup.show();
    // A different speed is emitted once, checked and closes the popup.
    choice(chooser, VIDEO_SPEED_DOUBLE)->click();
    EXPECT_EQ(chosen, std::vector<int> { VIDEO_SPEED_DOUBLE });
    EXPECT_TRUE(choice(chooser, VIDEO_SPEED_DOUBLE)->isChecked());
    EXPECT_FALSE(popup.isVisible());

    // Setting by code emits nothing, and the unknown value 9 leaves the quarter speed checked.
    chooser->SetVideoSpeed(VIDEO_SPEED_QUARTER);
    chooser->SetVideoSpeed(9);
    EXPECT_TRUE(choice(chooser, VIDEO_SPEED_QUARTER)->isChecked());
    EXPECT_EQ(chosen.size(), 1u);

    // Each shown choice is 33 px: four give 132 and five give 165.
    chooser->SetFastestSpeedVisible(0);
    EXPECT_TRUE(choice(chooser, VIDEO_SPEED_QUADRUPLE)->isHidden());
    EXPECT_EQ(chooser->height(), 132);
    chooser->SetFastestSpeedVisible(1);
    EXPECT_FALSE(choice(chooser, VIDEO_SPEED_QUADRUPLE)->isHidden());
    EXPECT_EQ(chooser->height(), 165);
}

} // namespace
