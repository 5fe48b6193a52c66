// The more-apps page, the store side menu, the inspection list, the follow
// page and the dormant popups: what each click asks for and what it shows.
#include "FixtureTree.h"
#include "cloud/ZRHttpData.h"
#include "datacore/DeviceMarks.h"
#include "datacore/ModelInspection.h"
#include "datacore/VnDataCore.h"
#include "devicelist/DelegateFollow.h"
#include "devicelist/ExtraListWiget.h"
#include "devicelist/InspectionListWidget.h"
#include "devicelist/PopupInspectionFeature.h"
#include "devicelist/PopupLanPlayFeature.h"
#include "devicelist/PopupMessageBox.h"
#include "devicelist/SettingWidget.h"
#include "devicelist/WgtFollow.h"
#include "devicelist/WgtFollowMune.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "tests/support/TipWatcher.h"
#include "uikit/WgtPopup.h"
#include "uikit/ZRToastDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// These tests use the data core singleton directly, with no login.
VnDataCore& core()
{
    return Base::CSingleton<VnDataCore>::Instance();
}

// Pops every pending usage record and returns their event ids in order; a call with its result
// ignored just empties the queue.
QStringList usageEvents()
{
    QStringList events;
    UsageRecord record;
    while (core().PopContext(record))
        events << record.value(QStringLiteral("eventId")).toString();
    return events;
}

// Stores a CameraInfo under the id, with the id as its name and the given face-detection flag.
void cacheCamera(const QString& id, bool faceDetection)
{
    CameraInfo info;
    info.deviceId = id;
    info.name = id;
    info.supportsFaceDetection = faceDetection;
    SetCameraInfo(id, info);
}

// The camera cache only grows across steps: without cameras, or with only a camera lacking face
// detection, a click shows one permission tip and no signal; once one face-detection camera is
// cached, the click emits signalMemberManager and no tip.
TEST(MoreAppsPageTest, TheDigitalStoreNeedsAFaceDetectionDevice)
{
    // Clearing the cache keeps cameras from earlier tests out of the first step.
    ClearCameraInfo();
    SettingWidget page;
    page.show();
    QSignalSpy member(&page, &SettingWidget::signalMemberManager);
    auto* store = page.findChild<QPushButton*>(QStringLiteral("m_pBtnDigitalStore"));
    const struct {
        const char* camera;
        bool faceDetection;
        int memberSignals;
        int tips;
    } steps[] = { { nullptr, false, 0, 1 }, { "plain", false, 0, 1 }, { "face", true, 1, 0 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.camera ? step.camera : "no camera");
        if (step.camera)
            cacheCamera(QString::fromLatin1(step.camera), step.faceDetection);
        member.clear();
        // A new watcher per step counts only the tips of that step's click.
        vntest::TipWatcher tips;
        store->click();
        EXPECT_EQ(member.count(), step.memberSignals);
        ASSERT_EQ(tips.texts.size(), step.tips);
        if (step.tips) {
            EXPECT_EQ(tips.texts.first(), QStringLiteral("您的账号没有该功能的使用权限"));
        }
    }
    // The more entry stays disabled throughout.
    EXPECT_FALSE(page.findChild<QPushButton*>(QStringLiteral("m_pBtnMore"))->isEnabled());
}

// Two quick clicks disable the tile at once and emit signalVideoInspection only after a delay,
// once; after twice kInspectionDelayMs the tile is enabled again, and each accepted entry queues
// one inspection_enter_Pcind event.
TEST(MoreAppsPageTest, QuickClicksOnInspectionGiveOneSignalAndOneUsageEvent)
{
    Base::CSingleton<ZRHttpData>::Instance().setPhone(QStringLiteral("13800000000"));
    // Drains records left by earlier tests.
    usageEvents();
    SettingWidget page;
    page.show();
    QSignalSpy opened(&page, &SettingWidget::signalVideoInspection);
    auto* tile = page.findChild<QPushButton*>(QStringLiteral("m_pBtnVedioInspection"));
    tile->click();
    tile->click();
    // The signal is not emitted synchronously by the click, and the disabled tile ignores the
    // second click.
    EXPECT_EQ(opened.count(), 0);
    EXPECT_FALSE(tile->isEnabled());
    ASSERT_TRUE(opened.wait(1000));
    QTest::qWait(SettingWidget::kInspectionDelayMs * 2);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(tile->isEnabled());
    EXPECT_EQ(usageEvents(), QStringList { QStringLiteral("inspection_enter_Pcind") });

    tile->click();
    ASSERT_TRUE(opened.wait(1000));
    EXPECT_EQ(opened.count(), 2);
    // The queue was emptied at the previous check, so this single event belongs to the second
    // entry.
    EXPECT_EQ(usageEvents(), QStringList { QStringLiteral("inspection_enter_Pcind") });
}

// Every button emits its page's signal on each click, even when already checked; back emits
// signalBackStore once and checks the member button again without emitting signalMemberManager.
TEST(StoreSideMenuTest, EveryButtonTellsItsPageAndBackReturnsToMemberManagement)
{
    ExtraListWiget menu;
    menu.show();
    QSignalSpy member(&menu, &ExtraListWiget::signalMemberManager);
    QSignalSpy analysis(&menu, &ExtraListWiget::signalAnalysis);
    QSignalSpy assistants(&menu, &ExtraListWiget::signalAsistants);
    QSignalSpy settings(&menu, &ExtraListWiget::signalDigitalStoreSettings);
    QSignalSpy back(&menu, &ExtraListWiget::signalBackStore);
    EXPECT_EQ(menu.buttons()->checkedId(), ExtraListWiget::MemberManager);

    const struct {
        const char* button;
        QSignalSpy* spy;
    } buttons[] = { { "m_pBtnAnalysis", &analysis }, { "m_pBtnAssistant", &assistants },
        { "m_pBtnSettings", &settings }, { "m_pBtnSettings", &settings }, { "m_pBtnMemberManager", &member } };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        const int before = b.spy->count();
        QTest::mouseClick(menu.findChild<QPushButton*>(QString::fromLatin1(b.button)), Qt::LeftButton);
        EXPECT_EQ(b.spy->count(), before + 1); // a checked button tells again
        EXPECT_TRUE(menu.findChild<QPushButton*>(QString::fromLatin1(b.button))->isChecked());
    }
    EXPECT_EQ(settings.count(), 2);

    QTest::mouseClick(menu.findChild<QPushButton*>(QStringLiteral("m_pBtnSettings")), Qt::LeftButton);
    const int memberSignals = member.count();
    QTest::mouseClick(menu.findChild<QPushButton*>(QStringLiteral("m_pBtnBackStore")), Qt::LeftButton);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(menu.buttons()->checkedId(), ExtraListWiget::MemberManager);
    // Calling the member slot right after back adds no member signal either.
    menu.slotMemberButton();
    EXPECT_EQ(member.count(), memberSignals);
}

// Builds a CameraInfo that uses the id as id, name and display id.
CameraInfo inspected(const QString& id)
{
    CameraInfo info;
    info.deviceId = id;
    info.name = id;
    info.displayId = id;
    return info;
}

// Each test starts from a model rebuilt from cam-1 and cam-2 with 0 as the second argument, both
// devices unmarked, the list shown and every row expanded.
class InspectionListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InspectionOrder order;
        order.devices = { inspected(QStringLiteral("cam-1")), inspected(QStringLiteral("cam-2")) };
        model.rebuild(order, 0);
        ClearDeviceMarks();
        SetDeviceMark(QStringLiteral("cam-1"), false);
        SetDeviceMark(QStringLiteral("cam-2"), false);
        list.setModel(&model);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.treeView()->expandAll();
    }
    QPoint centreOf(const QModelIndex& index) const { return list.treeView()->visualRect(index).center(); }
    // Press and release at the same point make one full click, with no double-click timing
    // involved.
    void press(Qt::MouseButton button, const QModelIndex& index)
    {
        QTest::mousePress(list.treeView()->viewport(), button, Qt::NoModifier, centreOf(index));
        QTest::mouseRelease(list.treeView()->viewport(), button, Qt::NoModifier, centreOf(index));
    }

    ModelInspection model;
    InspectionListWidget list;
};

// A right press on a device row opens no menu; on top rows 0 to 2 the menu opens at the row
// centre, mapped through the list widget to global coordinates, moved by the class's menu offsets.
TEST_F(InspectionListTest, TheMenuOpensOnTopRowsOnlyBesideThePointer)
{
    const QModelIndex device = model.index(0, 0, model.index(0, 0));
    press(Qt::RightButton, device);
    EXPECT_FALSE(list.menu()->isVisible());

    for (int row : { 0, 1, 2 }) {
        SCOPED_TRACE(row);
        press(Qt::RightButton, model.index(row, 0));
        ASSERT_TRUE(list.menu()->isVisible());
        const QPoint expected = list.mapToGlobal(centreOf(model.index(row, 0)))
            + QPoint(InspectionListWidget::kMenuOffsetX, InspectionListWidget::kMenuOffsetY);
        EXPECT_EQ(list.menu()->pos(), expected);
        // The menu is hidden after each row so the next press must open it anew.
        list.menu()->hide();
    }
}

// The loop pins the panel first to its default width and then to 300 px.
TEST_F(InspectionListTest, RowsEndAtThePanelsEdgeWithNoHorizontalScrollBar)
{
    // A panel at its default width, and one that was made narrower.
    for (int width : { list.width(), 300 }) {
        SCOPED_TRACE(width);
        // Equal minimum and maximum fix the width; processEvents lets the layout apply before
        // anything is measured.
        list.setMinimumWidth(width);
        list.setMaximumWidth(width);
        QApplication::processEvents();
        auto* scroll = list.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(list.treeView()->horizontalScrollBar()->isVisible());
        // The badges are drawn at the rows' right end: it is where the shown area ends.
        QTreeView* tree = list.treeView();
        // The tree's right edge falls exactly on the scroll viewport's right edge, and the first
        // device row ends inside it.
        EXPECT_EQ(tree->mapTo(scroll->viewport(), QPoint(tree->width(), 0)).x(), scroll->viewport()->width());
        const QRect row = tree->visualRect(model.index(0, 0, model.index(0, 0)));
        EXPECT_LE(tree->viewport()->mapTo(scroll->viewport(), row.topRight()).x(), scroll->viewport()->width());
    }
}

TEST_F(InspectionListTest, AListTheOrdersCouldNotSortIsToldWithAToast)
{
    // Collects the texts of visible toasts and hides every toast, so each call reports only toasts
    // raised since the last one.
    const auto toasts = [this] {
        QStringList texts;
        for (ZRToastDlg* toast : list.findChildren<ZRToastDlg*>()) {
            if (toast->isVisible())
                texts << toast->findChild<QLabel*>()->text();
            toast->hide();
        }
        return texts;
    };
    EXPECT_TRUE(toasts().isEmpty());
    InspectionOrder order;
    order.devices = { inspected(QStringLiteral("cam-2")), inspected(QStringLiteral("cam-1")) };
    order.ordersUnknown = true;
    // A rebuild with ordersUnknown raises exactly one toast; a rebuild without it raises none.
    model.rebuild(order, 0);
    EXPECT_EQ(toasts(), QStringList { QStringLiteral("未能获取套餐订购信息，设备按设备列表顺序显示") });
    order.ordersUnknown = false;
    model.rebuild(order, 0);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(InspectionListTest, ClicksOpenTheirPagesToggleTheDevicesAndDoubleClicksMarkADevice)
{
    QSignalSpy alarms(&list, &InspectionListWidget::signalAlarmQuery);
    QSignalSpy packages(&list, &InspectionListWidget::signalPackageOrdering);
    QSignalSpy inspect(&list, &InspectionListWidget::signalDeviceNodeInspcDblClick);
    // A click on top row 1 asks for the alarm query and on top row 2 for package ordering, one
    // signal each.
    press(Qt::LeftButton, model.index(1, 0));
    EXPECT_EQ(alarms.count(), 1);
    EXPECT_EQ(packages.count(), 0);
    press(Qt::LeftButton, model.index(2, 0));
    EXPECT_EQ(packages.count(), 1);
    EXPECT_EQ(alarms.count(), 1);

    const QModelIndex devices = model.index(0, 0);
    ASSERT_TRUE(list.treeView()->isExpanded(devices));
    // Clicking the devices row toggles its expansion at once.
    press(Qt::LeftButton, devices);
    EXPECT_FALSE(list.treeView()->isExpanded(devices));
    press(Qt::LeftButton, devices);
    EXPECT_TRUE(list.treeView()->isExpanded(devices));

    const QModelIndex second = model.index(1, 0, devices);
    // A double click on cam-2 emits its index, marks only cam-2 as selected and adds neither an
    // alarm nor a package signal.
    QTest::mouseDClick(list.treeView()->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(second));
    ASSERT_EQ(inspect.count(), 1);
    EXPECT_EQ(inspect.first().first().toModelIndex(), QModelIndex(second));
    EXPECT_TRUE(IsDeviceSelectedMark(QStringLiteral("cam-2")));
    EXPECT_FALSE(IsDeviceSelectedMark(QStringLiteral("cam-1")));
    EXPECT_EQ(alarms.count() + packages.count(), 2);

    QSignalSpy back(&list, &InspectionListWidget::signalBackInspection);
    list.findChild<QPushButton*>(QStringLiteral("m_pBtnBackInspection"))->click();
    EXPECT_EQ(back.count(), 1);
}

// Levels are set by hand: the level 1 group gets no menu and the level 2 device does, at the
// page's right edge, kMenuLift above the row centre, 5 px further right; its entry closes the menu
// and leaves the group's one row in place.
TEST(FollowPageTest, TheFollowMenuOpensBesideThePageAndOnlyCloses)
{
    FixtureTree<FollowTreeItem> model;
    FollowTreeItem& top = model.add(nullptr, followRow(1, "top"));
    FollowTreeItem& group = model.add(&top, followRow(1, "group"));
    FollowTreeItem& device = model.add(&group, followRow(0, "camera"));
    // Rows take their levels from these fields, and the right press decides by them whether a menu
    // opens.
    device.level = 2;
    group.level = 1;
    WgtFollow page;
    page.treeView()->setModel(&model);
    page.resize(280, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.treeView()->expandAll();

    const QRect groupRow = page.treeView()->visualRect(model.indexOf(group));
    QTest::mousePress(page.treeView()->viewport(), Qt::RightButton, Qt::NoModifier, groupRow.center());
    EXPECT_FALSE(page.followMenu()->isVisible()); // level 1: no menu

    const QRect deviceRow = page.treeView()->visualRect(model.indexOf(device));
    QTest::mousePress(page.treeView()->viewport(), Qt::RightButton, Qt::NoModifier, deviceRow.center());
    ASSERT_TRUE(page.followMenu()->isVisible());
    EXPECT_EQ(page.followMenu()->pos(),
        page.mapToGlobal(QPoint(page.width(), deviceRow.center().y() - DelegateFollow::kMenuLift)) + QPoint(5, 0));
    EXPECT_EQ(page.followMenu()->content()->index(), QModelIndex(model.indexOf(device)));
    auto* entry = page.followMenu()->content()->findChild<QPushButton*>(QStringLiteral("pBtn_FollowDevice"));
    EXPECT_EQ(entry->text(), QStringLiteral("取消关注"));
    entry->click();
    EXPECT_FALSE(page.followMenu()->isVisible());
    EXPECT_EQ(model.rowCount(model.indexOf(group)), 1);
}

// Under a group with viewMode 1 a device row is 143 px high; under a list-mode group, and for the
// group row itself, rows are 30 px.
TEST(FollowPageTest, CardModeGroupsGiveTheirDevicesTallRows)
{
    FixtureTree<FollowTreeItem> model;
    FollowTreeItem& cards = model.add(nullptr, followRow(1, "cards"));
    cards.info.viewMode = 1;
    FollowTreeItem& list = model.add(nullptr, followRow(1, "list"));
    model.add(&cards, followRow(2, "in-cards"));
    model.add(&list, followRow(2, "in-list"));
    DelegateFollow delegate;
    // A default style option is enough, since these heights come from the row's parent mode.
    const QStyleOptionViewItem option;
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0, model.indexOf(cards))).height(), 143);
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0, model.indexOf(list))).height(), 30);
    EXPECT_EQ(delegate.sizeHint(option, model.indexOf(cards)).height(), 30);
}

// A click in a group's mode area toggles viewMode between 0 and 1 and resizes its device rows to
// match; the top row has no mode area, and the group stays expanded.
TEST(FollowPageTest, AReleaseOnAGroupsModeSwitchTurnsItsDevicesIntoCardsAndBack)
{
    FixtureTree<FollowTreeItem> model;
    FollowTreeItem& top = model.add(nullptr, followRow(1, "top"));
    FollowTreeItem& group = model.add(&top, followRow(1, "group"));
    FollowTreeItem& device = model.add(&group, followRow(0, "camera"));
    device.level = 2;
    group.level = 1;
    WgtFollow page;
    page.treeView()->setModel(&model);
    page.resize(280, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.treeView()->expandAll();
    QSignalSpy switched(page.delegate(), &DelegateFollow::signalChangeViewMode);
    QWidget* viewport = page.treeView()->viewport();
    // The click lands at the centre of the delegate's mode area within the row's rectangle.
    const auto releaseOnSwitch = [&](const FollowTreeItem& row) {
        const QRect rect = page.treeView()->visualRect(model.indexOf(row));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, page.delegate()->modeArea(rect).center());
    };
    const auto deviceHeight = [&] { return page.treeView()->visualRect(model.indexOf(device)).height(); };
    ASSERT_EQ(deviceHeight(), DelegateFollow::kRowHeight);

    releaseOnSwitch(top);
    EXPECT_EQ(switched.count(), 0) << "the top row has no mode";
    releaseOnSwitch(group);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(group.info.viewMode, 1u);
    EXPECT_EQ(deviceHeight(), DelegateFollow::kCardRowHeight);
    releaseOnSwitch(group);
    EXPECT_EQ(group.info.viewMode, 0u);
    EXPECT_EQ(deviceHeight(), DelegateFollow::kRowHeight);
    EXPECT_TRUE(page.treeView()->isExpanded(model.indexOf(group))) << "the switch is not the group's name";
}

// The hidden refresh entry still counts toward the LAN menu's 70 px height; the message box is its
// text's advance plus kWidthBesideText wide.
TEST(DormantPopupsTest, SizesFollowTheirTexts)
{
    QWidget popup;
    auto* lan = new PopupLanPlayFeature(&popup);
    auto* pollAll = lan->findChild<QPushButton*>(QStringLiteral("pBtn_PollAll"));
    EXPECT_EQ(pollAll->text(), QStringLiteral("轮巡全部"));
    EXPECT_TRUE(lan->findChild<QPushButton*>(QStringLiteral("pBtn_RefreshList"))->isHidden());
    // The hidden entry still counts.
    EXPECT_EQ(lan->height(), 70);
    EXPECT_GE(lan->width(), 150);

    auto* box = new PopupMessageBox(&popup);
    auto* label = box->findChild<QLabel*>(QStringLiteral("label"));
    EXPECT_EQ(label->text(), QStringLiteral("确认要删除设备吗？"));
    EXPECT_EQ(box->width(), label->fontMetrics().horizontalAdvance(label->text()) + PopupMessageBox::kWidthBesideText);
    for (const char* button : { "pBtn_OK", "pBtn_Cancel" }) {
        // The popup is shown again before each button, so each button's hiding is checked on its
        // own.
        popup.show();
        box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        EXPECT_FALSE(popup.isVisible()) << button;
    }
}

} // namespace
