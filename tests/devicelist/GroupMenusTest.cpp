// The group menus against the real media core: which devices a group plays,
// in which windows, and what happens when the grid has too few free windows.
// Devices switched off by their owner attach without any request.
#include "FixtureTree.h"

#include "cloud/ZRHttpData.h"
#include "devicelist/PopupFollowFeature.h"
#include "devicelist/PopupGroupFeature.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "uikit/VnTip.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns the process-wide VnCore. Its playing windows last from one test to the next, so SetUp
// and TearDown both stop everything.
VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

class GroupMenusTest : public ::testing::Test {
protected:
    // The core is initialised at most once per process: the call is skipped when
    // getVideoManager(0) already returns a manager.
    static void SetUpTestSuite()
    {
        if (!core().getVideoManager(0))
            core().Initialize();
    }
    void SetUp() override
    {
        Base::CSingleton<ZRHttpData>::Instance().setPhone(QStringLiteral("13800000000"));
        // Every test starts from the same split mode with no window playing.
        core().StopAll();
        core().SetCurrentSplitScreenMode(2);
        // After this, the only devices the cache knows are the ones a test registers through
        // switchedOff.
        ClearCameraInfo();
        window.show();
    }
    void TearDown() override
    {
        core().StopAll();
        ClearCameraInfo();
        // Tips are top-level widgets that outlive a test. Deleting them keeps tipText from reading
        // a tip left by an earlier test.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<VnTip*>(widget))
                delete widget;
        }
    }

    // Puts the id into the camera-info cache with the values the opening describes. It returns the
    // id so that rows can be built inline around the call.
    static QString switchedOff(const QString& id)
    {
        CameraInfo info;
        info.deviceId = id;
        info.name = id;
        info.factoryType = 0;
        info.status = 7;
        SetCameraInfo(id, info);
        return id;
    }
    // The devices in windows 0..3, empty for a free one.
    static QStringList grid()
    {
        QStringList windows;
        for (int window = 0; window < 4; ++window)
            windows << (IsLivePlaying(window) ? GetVideoLiveDeviceId(window) : QString());
        return windows;
    }
    // A popup window of the main window with the menu in it.
    template <typename Menu> Menu* popupWith()
    {
        // The menu sits in a Qt::Popup child of the window. Tests check
        // menu->parentWidget()->isVisible() to see that the menu closed itself.
        auto* popup = new QWidget(&window, Qt::Popup);
        auto* menu = new Menu(popup);
        popup->show();
        return menu;
    }
    static QPushButton* entry(QWidget* menu, const char* name)
    {
        return menu->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QString tipText()
    {
        // Returns the description of the first visible tip, or an empty string when no tip is
        // shown.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<VnTip*>(widget) && widget->isVisible())
                return widget->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
        }
        return QString();
    }

    QWidget window;
};

TEST_F(GroupMenusTest, AFollowGroupPlaysItsPlayableRowsInOrderAndSwitchesToTheLivePage)
{
    FixtureTree<FollowTreeItem> model;
    FollowTreeItem& group = model.add(nullptr, followRow(1, "group"));
    // The group holds rows of kinds 0, 3 and 2. The kind-3 row is skipped, so "first" goes to
    // window 0 and "third" to window 1.
    model.add(&group, followRow(0, switchedOff("first")));
    model.add(&group, followRow(3, switchedOff("not-a-camera")));
    model.add(&group, followRow(2, switchedOff("third")));
    FollowTreeItem& other = model.add(nullptr, followRow(1, "only kind 3"));
    // "x" is never registered in the cache. It doesn't need to be, because this group's play entry
    // stays disabled.
    model.add(&other, followRow(3, "x"));
    QSignalSpy switched(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalSwitchHomeMenu);

    auto* menu = popupWith<PopupFollowFeature>();
    menu->setIndex(model.indexOf(other));
    EXPECT_FALSE(entry(menu, "pBtn_PlayGroup")->isEnabled());
    // A group with nothing to play shrinks the menu to 10 pixels high. A playable group gets 150
    // by 40.
    EXPECT_EQ(menu->height(), 10);

    menu->setIndex(model.indexOf(group));
    ASSERT_TRUE(entry(menu, "pBtn_PlayGroup")->isEnabled());
    EXPECT_EQ(menu->size(), QSize(150, 40));
    entry(menu, "pBtn_PlayGroup")->click();

    EXPECT_EQ(grid(), QStringList({ "first", "third", "", "" }));
    ASSERT_EQ(switched.count(), 1);
    // Playing emits signalSwitchHomeMenu exactly once, with 0.
    EXPECT_EQ(switched.first().first().toInt(), 0);
    EXPECT_FALSE(menu->parentWidget()->isVisible());
}

TEST_F(GroupMenusTest, AStoreGroupPlaysEveryDeviceRowAndRefreshOnlyCloses)
{
    FixtureTree<StoreTreeItem> model;
    StoreTreeItem& group = model.add(nullptr, storeRow(TreeItemGroupAlt, "group"));
    model.add(&group, storeDeviceRow(switchedOff("a")));
    model.add(&group, storeDeviceRow(switchedOff("b")));
    // nodeType 1 makes this row a different device class, and Play All leaves it out.
    model.add(&group, storeDeviceRow(switchedOff("other-class"), 1));

    auto* menu = popupWith<PopupGroupFeature>();
    menu->setIndex(model.indexOf(group));
    // Refresh only closes the popup, so the grid stays empty.
    entry(menu, "pBtn_Refresh")->click();
    EXPECT_FALSE(menu->parentWidget()->isVisible());
    EXPECT_EQ(grid(), QStringList({ "", "", "", "" }));

    // The same menu is reused, so its popup, closed by Refresh, has to be shown again.
    menu->parentWidget()->show();
    entry(menu, "pBtn_PlayAll")->click();
    EXPECT_EQ(grid(), QStringList({ "a", "b", "", "" }));
    EXPECT_FALSE(menu->parentWidget()->isVisible());
}

TEST_F(GroupMenusTest, DevicesBeyondTheFreeWindowsAreNotStartedAndTheUserIsTold)
{
    // Window 2 plays a device of its own; window 1 is selected.
    core().setSelectedWindow(2);
    // Window 2 is selected while "busy" attaches, then the selection moves to window 1, so the
    // group starts from window 1.
    core().AttachDeviceAsync(switchedOff("busy"), 2);
    core().setSelectedWindow(1);
    ASSERT_EQ(grid(), QStringList({ "", "", "busy", "" }));

    FixtureTree<StoreTreeItem> model;
    StoreTreeItem& group = model.add(nullptr, storeRow(TreeItemGroupAlt, "group"));
    for (const char* id : { "busy", "d1", "d2", "d3", "d4" })
        model.add(&group, storeDeviceRow(switchedOff(id)));

    auto* menu = popupWith<PopupGroupFeature>();
    menu->setIndex(model.indexOf(group));
    // Of five rows, "busy" already plays and is skipped. That leaves four devices for the free
    // windows 1 and 3, which are the selected window and the ones after it; window 0 comes before
    // it. d1 and d2 start, and d3 and d4 are the 4 - 2 = 2 the tip reports.
    entry(menu, "pBtn_PlayAll")->click();

    // The selected window and the free one after it take the first two; "busy" already plays.
    EXPECT_EQ(grid(), QStringList({ "", "d1", "busy", "d2" }));
    EXPECT_EQ(tipText(), QStringLiteral("空闲窗口不足，2 台设备未播放"));
}

TEST_F(GroupMenusTest, WithoutItsRowTheMenuPlaysNothing)
{
    auto* follow = popupWith<PopupFollowFeature>();
    QSignalSpy switched(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalSwitchHomeMenu);
    // No setIndex was made, so there is no row. Nothing is emitted, but the popup still closes.
    follow->slotPlayGroup();
    EXPECT_EQ(switched.count(), 0);
    EXPECT_FALSE(follow->parentWidget()->isVisible());

    // A row that a rebuild of the tree took away.
    FixtureTree<StoreTreeItem> model;
    StoreTreeItem& group = model.add(nullptr, storeRow(TreeItemGroupAlt, "group"));
    model.add(&group, storeDeviceRow(switchedOff("a")));
    auto* menu = popupWith<PopupGroupFeature>();
    menu->setIndex(model.indexOf(group));
    // Clearing the tree after setIndex leaves the menu holding an index whose row is gone. Playing
    // then starts nothing and only closes the popup.
    model.clear();
    menu->slotPlayAllDevice();
    EXPECT_EQ(grid(), QStringList({ "", "", "", "" }));
    EXPECT_FALSE(menu->parentWidget()->isVisible());
}

} // namespace
