// The device panel: its two tabs, how it follows the main menu, and the
// usage records of history visits timed by a fake clock.
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicelist/HomeTabWidget.h"
#include "devicelist/WgtFollow.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Returns the process-wide VnDataCore. Its usage-record queue and its signalAppendDevLists outlive
// each test, so the fixture drains the queue before every test.
VnDataCore& core()
{
    return Base::CSingleton<VnDataCore>::Instance();
}

// Each test gets a new panel shown at 298 by 600, a clock frozen at `now` that only the test moves
// forward, and an empty usage-record queue.
class DevicePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This phone string is what every usage record carries as userId, as the visit test
        // checks.
        Base::CSingleton<ZRHttpData>::Instance().setPhone(QStringLiteral("13800000000"));
        UsageRecord record;
        // Drains records left by earlier tests, because the queue lives in the singleton and old
        // records would break the exact count of 3 in the visit test.
        while (core().PopContext(record)) { }
        // The lambda captures `this` rather than the value, so later changes to now reach the
        // panel. For example, adding 4000 between two clicks yields an eventDuration of 4000.
        panel.setClock([this] { return now; });
        panel.resize(298, 600);
        panel.show();
        // The geometry and isVisible checks only mean something once the window is really exposed,
        // so a failure here stops the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // Buttons and the header are found by objectName, so these tests depend on names such as
    // m_pBtnOriganization, m_pBtnHistory and m_pTitleWidget staying as they are.
    QPushButton* tab(const char* name) const { return panel.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QWidget* header() const { return panel.findChild<QWidget*>(QStringLiteral("m_pTitleWidget")); }
    void click(const char* name) { QTest::mouseClick(tab(name), Qt::LeftButton); }
    // Each PopContext removes the record it returns, so the vector keeps the order in which
    // records were pushed, and a second call right after returns nothing.
    static std::vector<UsageRecord> records()
    {
        std::vector<UsageRecord> all;
        UsageRecord record;
        while (core().PopContext(record))
            all.push_back(record);
        return all;
    }

    // Only differences of now matter. It starts at a fixed value and changes only when a test adds
    // to it.
    qint64 now = 1'700'000'000'000;
    HomeTabWidget panel;
};

TEST_F(DevicePanelTest, StartsOnTheDevicesWithTwoTabsAndTheHistoryTabNamesItself)
{
    EXPECT_TRUE(tab("m_pBtnOriganization")->isChecked());
    EXPECT_EQ(panel.stack()->currentIndex(), 0);
    EXPECT_TRUE(tab("m_pBtnOriganization")->isVisible());
    EXPECT_TRUE(tab("m_pBtnHistory")->isVisible());
    // The follow tab exists, but the panel shows only two tabs.
    EXPECT_FALSE(tab("m_pBtnFollow")->isVisible());
    EXPECT_EQ(tab("m_pBtnHistory")->toolTip(), QStringLiteral("浏览记录"));
    EXPECT_EQ(tab("m_pBtnHistory")->text(), QStringLiteral("浏览记录"));
    // The two visible tabs keep equal gaps: the devices tab as far from the
    // left edge as the history tab from the right one.
    const int left = tab("m_pBtnOriganization")->geometry().left();
    // geometry().right() is the last pixel column, so width minus right is one more than the true
    // right gap. The tolerance of 2 covers that pixel and rounding.
    const int right = header()->width() - tab("m_pBtnHistory")->geometry().right();
    EXPECT_LE(std::abs(left - right), 2);

    click("m_pBtnHistory");
    EXPECT_EQ(panel.stack()->currentIndex(), HomeTabWidget::HistoryTab);
    // The spy is made after the history click, so it counts only the add-group click.
    QSignalSpy addGroup(&panel, &HomeTabWidget::signalShowAddGroup);
    // The add-group button sits inside the follow page, and the panel passes its click on as its
    // own signalShowAddGroup.
    panel.followPage()->findChild<QPushButton*>(QStringLiteral("m_pBtnAddGroup"))->click();
    EXPECT_EQ(addGroup.count(), 1);
}

TEST_F(DevicePanelTest, MenuSwitchesSetHeaderPageAndTreeRebuild)
{
    // Each case gives the menu id passed to switchMenu, the header's visibility before and after,
    // the stack page after, and how often the data core emits signalAppendDevLists. For example, {
    // 2, false, false, 2, 1 } means menu 2 leaves a hidden header hidden, leaves page 2 showing
    // and rebuilds once, while { 4, true, true, 0, 0 } keeps the header but shows the devices page
    // with no rebuild.
    const struct {
        int menuId;
        bool headerBefore;
        bool headerAfter;
        int pageAfter;
        int rebuilds;
    } cases[] = {
        { 0, false, true, 2, 1 },
        { 1, false, true, 2, 1 },
        { 2, false, false, 2, 1 },
        { 2, true, true, 2, 1 },
        { 3, true, false, 2, 0 },
        { 4, true, true, 0, 0 },
        { 4, false, false, 0, 0 },
        { -1, true, true, 0, 0 },
    };
    // The history tab is checked once, before the loop. A pageAfter of 2 then means switchMenu
    // brought back the checked history tab.
    click("m_pBtnHistory");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuId);
        // Visibility is set on the header widget itself, not through setTabHeaderVisible.
        header()->setVisible(c.headerBefore);
        // Every case therefore starts on page 0, so a page of 2 afterwards can only come from
        // switchMenu.
        panel.selectTab(HomeTabWidget::DevicesTab); // the history tab stays checked
        // A new spy for each case, so the count covers this one switchMenu call only.
        QSignalSpy rebuilds(&core(), &VnDataCore::signalAppendDevLists);
        panel.switchMenu(c.menuId);
        EXPECT_EQ(header()->isVisible(), c.headerAfter);
        EXPECT_EQ(panel.stack()->currentIndex(), c.pageAfter);
        EXPECT_EQ(rebuilds.count(), c.rebuilds);
    }
}

TEST_F(DevicePanelTest, PlaybackDropsTheHistoryTabAndLiveBringsItBack)
{
    click("m_pBtnHistory");
    // The hide only shows once the menu switches. The checked history tab then gives way to the
    // devices tab.
    panel.OnHideHistory();
    panel.switchMenu(1);
    EXPECT_FALSE(tab("m_pBtnHistory")->isVisible());
    EXPECT_TRUE(tab("m_pBtnOriganization")->isChecked());
    EXPECT_EQ(panel.stack()->currentIndex(), 0);

    // The spy starts after the first switch, so the count of 2 covers OnShowHistory and
    // switchMenu(0) together.
    QSignalSpy rebuilds(&core(), &VnDataCore::signalAppendDevLists);
    panel.OnShowHistory();
    panel.switchMenu(0);
    EXPECT_TRUE(tab("m_pBtnHistory")->isVisible());
    EXPECT_TRUE(tab("m_pBtnOriganization")->isChecked());
    EXPECT_EQ(panel.stack()->currentIndex(), 0);
    EXPECT_EQ(rebuilds.count(), 2);

    // Without its header the panel shows the devices; the header's return shows the checked tab again.
    click("m_pBtnHistory");
    // Hiding the header shows the devices page, even though the history tab stays checked.
    panel.setTabHeaderVisible(false);
    EXPECT_EQ(panel.stack()->currentIndex(), 0);
    // Menu 0 shows the header again and returns to page 2, because the history tab is still
    // checked.
    panel.switchMenu(0);
    EXPECT_TRUE(header()->isVisible());
    EXPECT_EQ(panel.stack()->currentIndex(), 2);
    // Shown again without a menu switch, the header brings back its checked tab as well.
    panel.setTabHeaderVisible(false);
    panel.setTabHeaderVisible(true);
    EXPECT_EQ(panel.stack()->currentIndex(), 2);
}

TEST_F(DevicePanelTest, HistoryVisitsAreCountedAndTheirTimeToldOnTheWayBack)
{
    click("m_pBtnOriganization"); // no visit timed: nothing to tell
    click("m_pBtnHistory");
    // The first history visit starts at the base time. The second history click, 500 later,
    // restarts the timing. Leaving for the devices 4000 later records 4000, not 4500. The last
    // devices click records nothing, which gives three records in all.
    now += 500;
    click("m_pBtnHistory"); // a second visit restarts the time
    now += 4000;
    click("m_pBtnOriganization");
    now += 1000;
    click("m_pBtnOriganization");

    const std::vector<UsageRecord> all = records();
    ASSERT_EQ(all.size(), 3u);
    // The first two records are the two history clicks. The first devices click, made before any
    // visit, left none.
    for (int i : { 0, 1 }) {
        EXPECT_EQ(all[i].value("eventId").toString(), "pcpersonal_record_visit");
        EXPECT_EQ(all[i].value("type").toString(), "recordEvent");
        EXPECT_EQ(all[i].value("userId").toString(), "13800000000");
        EXPECT_FALSE(all[i].contains("eventDuration"));
    }
    EXPECT_EQ(all[2].value("eventId").toString(), "pcpersonal_record_visit_duration");
    EXPECT_EQ(all[2].value("eventDuration").toLongLong(), 4000);
    // The duration must be stored as a 64-bit integer, not as an int or a double.
    EXPECT_EQ(all[2].value("eventDuration").type(), QVariant::LongLong);
    EXPECT_TRUE(all[2].contains("deviceId"));
    // The key is present but holds an empty string.
    EXPECT_EQ(all[2].value("deviceId").toString(), QString());
    EXPECT_EQ(panel.stack()->currentIndex(), 0);
}

} // namespace
