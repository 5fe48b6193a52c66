// The settings tab row and window without a cloud: which tabs show, what a
// tab click selects, and how the window opens, closes and leaves at log-out.
#include "devicesettings/MgrPcSetting.h"
#include "devicesettings/WgtButtonSwitch.h"
#include "devicesettings/WgtSettingsMain.h"
#include "foundation/CSignalCtrlMsg.h"
#include "tests/support/TipWatcher.h"
#include "uikit/WgtModalBase.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

// Object names of the six tab buttons in id order: clicking the button at index i emits id i.
const char* const kTabNames[WgtButtonSwitch::kTabCount] = { "pBtn_BasicSetting", "pBtn_OsdSetting",
    "pBtn_DetectSetting", "pBtn_SensitivitySetting", "pBtn_StorageSetting", "pBtn_PassengerFlow" };

QPushButton* tab(const QWidget& bar, const char* name)
{
    return bar.findChild<QPushButton*>(QString::fromLatin1(name));
}

// isVisibleTo(&bar) lets these checks run on a bar that is never shown.
std::set<std::string> visibleTabs(const QWidget& bar)
{
    std::set<std::string> names;
    for (const char* name : kTabNames) {
        if (tab(bar, name)->isVisibleTo(&bar))
            names.insert(name);
    }
    return names;
}

std::set<std::string> checkedTabs(const QWidget& bar)
{
    std::set<std::string> names;
    for (const char* name : kTabNames) {
        if (tab(bar, name)->isChecked())
            names.insert(name);
    }
    return names;
}

const std::set<std::string> kAllTabs(std::begin(kTabNames), std::end(kTabNames));

MgrPcSetting& manager()
{
    return Base::CSingleton<MgrPcSetting>::Instance();
}

// setButtonVisible(visible, index): index -1 addresses every tab and 0 to 5 address one tab each.
// 6 and -2 change nothing, and a fresh bar starts with all tabs visible. A visible flag of 2
// counts as true.
TEST(SettingsTabBar, VisibilityFollowsTheIndexAndIgnoresUnknownOnes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<VnBoolean, int>> calls;
        std::set<std::string> visible;
    };
    const std::vector<Case> cases = {
        { "all hidden", { { 0, -1 } }, {} },
        { "then the first", { { 0, -1 }, { 1, 0 } }, { "pBtn_BasicSetting" } },
        { "one by id", { { 0, -1 }, { 1, 5 }, { 2, 3 } }, { "pBtn_PassengerFlow", "pBtn_SensitivitySetting" } },
        { "one hidden", { { 0, 4 } },
            { "pBtn_BasicSetting", "pBtn_OsdSetting", "pBtn_DetectSetting", "pBtn_SensitivitySetting",
                "pBtn_PassengerFlow" } },
        { "index 6", { { 0, 6 } }, kAllTabs },
        { "index -2", { { 0, -1 }, { 1, -2 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WgtButtonSwitch bar;
        for (const auto& [visible, index] : c.calls)
            bar.setButtonVisible(visible, index);
        EXPECT_EQ(visibleTabs(bar), c.visible);
    }
}

// Clicks emit ids 0 to 5 with exclusive checking. setButtonChecked with -1 checks the first tab, 7
// and -2 leave the check where it was, and 4 moves it to the storage tab.
TEST(SettingsTabBar, ClicksGiveFixedIdsAndCheckingAddressesTheFirstForMinusOne)
{
    WgtButtonSwitch bar;
    QSignalSpy switched(&bar, &WgtButtonSwitch::signalSwitchButton);
    for (const char* name : kTabNames)
        tab(bar, name)->click();
    std::vector<int> ids;
    for (const QList<QVariant>& args : switched)
        ids.push_back(args.at(0).toInt());
    EXPECT_EQ(ids, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(checkedTabs(bar), std::set<std::string> { "pBtn_PassengerFlow" }) << "one checked at a time";

    bar.setButtonChecked(1, -1);
    EXPECT_EQ(checkedTabs(bar), std::set<std::string> { "pBtn_BasicSetting" });
    bar.setButtonChecked(1, 7);
    bar.setButtonChecked(1, -2);
    EXPECT_EQ(checkedTabs(bar), std::set<std::string> { "pBtn_BasicSetting" });
    bar.setButtonChecked(1, 4);
    EXPECT_EQ(checkedTabs(bar), std::set<std::string> { "pBtn_StorageSetting" });

    // Every tab is hidden first, and checkFirstButton then both shows and checks the first tab.
    bar.setButtonVisible(0, -1);
    bar.checkFirstButton();
    EXPECT_EQ(visibleTabs(bar), std::set<std::string> { "pBtn_BasicSetting" });
    EXPECT_EQ(checkedTabs(bar), std::set<std::string> { "pBtn_BasicSetting" });
    // These texts come from the Chinese translation that the global test environment installs.
    EXPECT_EQ(tab(bar, "pBtn_BasicSetting")->text(), QStringLiteral("基本设置"));
    EXPECT_EQ(tab(bar, "pBtn_PassengerFlow")->text(), QStringLiteral("客流设置"));
}

TEST(SettingsWindow, EachTabSelectsItsOwnPageAndTheOsdTabNone)
{
    // Pairs of tab id and page index. The OSD tab (1) and ids out of range select no page, and
    // tabs 2 to 5 map to pages 1 to 4.
    const std::vector<std::pair<int, int>> table
        = { { 0, 0 }, { 1, -1 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, -1 }, { -1, -1 } };
    WgtSettingsMain window;
    auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("stgWgt_Main"));
    // Five pages serve six tabs because the OSD tab has none.
    ASSERT_EQ(pages->count(), 5);
    for (const auto& [tabId, page] : table) {
        SCOPED_TRACE(tabId);
        EXPECT_EQ(WgtSettingsMain::pageForTab(tabId), page);
        // Resetting to page 2 before each call makes a call that selects no page visible as an
        // unchanged index.
        pages->setCurrentIndex(2);
        window.slotSwitchButton(tabId);
        EXPECT_EQ(pages->currentIndex(), page < 0 ? 2 : page);
    }
}

// owner is declared first, so it is destroyed last. The unique_ptr deletes the frame before that,
// and a deleted QWidget leaves its parent's child list, so the frame is not deleted twice.
class SettingsFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<WgtModalBase<WgtSettingsMain>>(&owner);
        window = frame->content();
        owner.resize(1200, 800);
        owner.show();
    }
    // The frame over the whole owner, as the main window shows it.
    void cover()
    {
        frame->move(owner.mapToGlobal(QPoint()));
        frame->resize(owner.size());
    }

    // Opens as the main window does, for a device the cache does not know.
    void open()
    {
        // Device "dev-1", channel "2", token "token-1". The call still returns true although the
        // camera cache has no such device.
        ASSERT_TRUE(window->setDeviceIds("dev-1", "2", "token-1"));
        window->resetAndShow();
        cover();
        frame->show();
    }

    QWidget owner;
    std::unique_ptr<WgtModalBase<WgtSettingsMain>> frame;
    WgtSettingsMain* window = nullptr;
};

TEST_F(SettingsFrameTest, EveryOpenShowsOnlyTheBasicTabOnTheBasicPage)
{
    auto* pages = window->findChild<QStackedWidget*>(QStringLiteral("stgWgt_Main"));
    auto* bar = window->findChild<WgtButtonSwitch*>(QStringLiteral("wgtButtonSwitch"));
    // Before any open, the form starts on page 0.
    EXPECT_EQ(pages->currentIndex(), 0) << "the form leaves the last page current";
    // Shows every tab, moves to page 4 and checks storage, so that open() has all three to reset.
    bar->setButtonVisible(1, -1);
    pages->setCurrentIndex(4);
    tab(*bar, "pBtn_StorageSetting")->click();

    open();
    EXPECT_EQ(visibleTabs(*bar), std::set<std::string> { "pBtn_BasicSetting" });
    EXPECT_EQ(checkedTabs(*bar), std::set<std::string> { "pBtn_BasicSetting" });
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(manager().getDeviceId(), "dev-1");
    EXPECT_EQ(manager().getDeviceToken(), "token-1");
    // At the 1200 x 800 owner, the window has its full 912 x 678 size.
    EXPECT_EQ(window->size(), QSize(912, 678));
}

TEST_F(SettingsFrameTest, TheWindowFitsOverTheMainWindowFromItsMinimumSizeUpCentred)
{
    struct Case {
        QSize owner;
        bool fullSize;
    };
    // The main window's minimum, its first size, and a large screen.
    const Case cases[] = { { { 900, 600 }, false }, { { 1200, 665 }, false }, { { 1920, 1080 }, true } };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner.width());
        owner.resize(c.owner);
        cover();
        // Delivers the pending resize, and activate() then lays out the frame now instead of on a
        // later pass.
        QApplication::processEvents();
        frame->layout()->activate();
        const QRect placed(window->mapTo(frame.get(), QPoint()), window->size());
        EXPECT_TRUE(frame->rect().contains(placed)) << "nothing cut, the bottom margin included";
        // QRect::right() is left + width - 1, hence the -1 when measuring the right margin. The
        // two margins may differ by 1 px.
        EXPECT_LE(std::abs(placed.left() - (frame->width() - placed.right() - 1)), 1) << "centred";
        EXPECT_LE(std::abs(placed.top() - (frame->height() - placed.bottom() - 1)), 1);
        EXPECT_EQ(window->size() == QSize(912, 678), c.fullSize);
        EXPECT_GE(window->width(), window->minimumSizeHint().width());
    }
}

TEST_F(SettingsFrameTest, TheCloseButtonHidesTheFrameAndClearsTheManagersIds)
{
    open();
    QSignalSpy closed(window, &WgtSettingsMain::signalClose);
    window->findChild<QPushButton*>(QStringLiteral("pBtn_Close"))->click();
    // A close clears all three ids in the singleton manager as well as hiding the frame.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(manager().getDeviceId(), "");
    EXPECT_EQ(manager().getChannelNo(), "");
    EXPECT_EQ(manager().getDeviceToken(), "");
}

TEST_F(SettingsFrameTest, LogoutTakesTheFrameAwayAndClearsTheIds)
{
    open();
    ASSERT_TRUE(frame->isVisible());
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalLogout();
    EXPECT_FALSE(frame->isVisible()) << "a veil left over the logged-out client";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(manager().getDeviceId(), "");
}

TEST_F(SettingsFrameTest, PassengerFlowResultsShowTheirTips)
{
    vntest::TipWatcher tips;
    // The manager's thread is started so that the region request is handled and answered.
    manager().startThread();
    manager().setDeviceIds("dev-1", "", "token-1");
    emit manager().signalSetPassengerFlowRegion(0, 0, 1000, 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tips.texts.isEmpty(); }, 3000));
    EXPECT_EQ(tips.texts, QStringList { QStringLiteral("更新设置失败！") });
    // A result of 0 shows the success tip, after the region request has ended in the failure tip.
    emit manager().signalPassengerFlowSettingResult(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tips.texts.size() == 2; }, 3000));
    EXPECT_EQ(tips.texts.last(), QStringLiteral("更新设置成功！"));
}

TEST_F(SettingsFrameTest, ADeletedDeviceClosesTheOpenWindowAfterTheWarningOnly)
{
    QStringList boxes;
    // Answers whatever box is shown, noting its text.
    QTimer answerer;
    // A timer is needed because a box's exec() runs its own event loop. The timer fires inside
    // that loop, notes every label and closes the box.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QStringList texts;
            for (QLabel* label : modal->findChildren<QLabel*>())
                texts << label->text();
            boxes << texts.join(QLatin1Char('|'));
            modal->close();
        }
    });
    answerer.start(20);

    frame->hide();
    emit manager().signalDeviceDelete();
    // 100 ms gives the 20 ms timer several chances to see a box.
    QTest::qWait(100);
    EXPECT_TRUE(boxes.isEmpty()) << "a hidden window warns of nothing";

    open();
    emit manager().signalDeviceDelete();
    // The count is checked straight after the emit with no wait, so the warning box opens and is
    // closed within the emit. It is the only box shown.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("删除设备成功，设置页面即将关闭！")))
        << boxes.first().toStdString();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(manager().getDeviceId(), "");
}

} // namespace
