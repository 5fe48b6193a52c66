// The device panel, the store menu and the inspection list in the main
// window: what the menus do to the panel's tabs, where their back buttons
// lead, and the add-group window over the window.
#include "MainWindowFixture.h"

#include "devicelist/ExtraListWiget.h"
#include "devicelist/HomeTabWidget.h"
#include "devicelist/InspectionListWidget.h"
#include "devicelist/WgtAddGroup.h"
#include "devicelist/WgtFollow.h"
#include "foundation/CSignalCtrlMsg.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class SidePanelsTest : public MainWindowFixture {
protected:
    // Finds a named push button under the given parent, as the tests below do for each list's
    // buttons.
    static QPushButton* button(QObject* parent, const char* name) { return child<QPushButton>(parent, name); }
};

TEST_F(SidePanelsTest, PlaybackHidesTheHistoryTabAndLiveBringsItBackOnTheDevices)
{
    auto window = makeWindow();
    window->resize(1200, 800);
    window->show();
    auto* panel = child<HomeTabWidget>(window.get(), "HomeTabWidget");
    QTest::mouseClick(button(panel, "m_pBtnHistory"), Qt::LeftButton);
    ASSERT_EQ(panel->stack()->currentIndex(), HomeTabWidget::HistoryTab);

    window->slotOnSwitchMenu(1);
    // The fixture's status is set by hand to the menu the window just switched to.
    status().homeMenuId = 1;
    EXPECT_FALSE(button(panel, "m_pBtnHistory")->isVisible());
    EXPECT_EQ(panel->stack()->currentIndex(), HomeTabWidget::DevicesTab);

    window->slotOnSwitchMenu(0);
    status().homeMenuId = 0;
    EXPECT_TRUE(button(panel, "m_pBtnHistory")->isVisible());
    EXPECT_TRUE(button(panel, "m_pBtnOriganization")->isChecked());
    EXPECT_EQ(panel->stack()->currentIndex(), HomeTabWidget::DevicesTab);

    // The follow page's button reaches the window's add-group window.
    panel->followPage()->slotAddGroup();
    auto* addGroup = child<WgtAddGroup>(window.get(), "m_pWgtChild");
    ASSERT_TRUE(addGroup->isVisible());
    // The add-group window's frame sits at the window's top-left corner in global coordinates.
    EXPECT_EQ(addGroup->window()->pos(), window->mapToGlobal(QPoint(0, 0)));
    button(addGroup, "pBtn_Close")->click();
    EXPECT_FALSE(addGroup->isVisible());
}

TEST_F(SidePanelsTest, BackButtonsLeadToTheAppsPageAndStoreSettingsToTheSoundPage)
{
    auto window = makeWindow();
    window->show();
    auto* store = child<ExtraListWiget>(window.get(), "ExtraListWiget");
    auto* inspection = child<InspectionListWidget>(window.get(), "InspectionListWidget");
    // Runs the same check for the store list and the inspection list, each with its own back
    // button.
    for (QWidget* list : { static_cast<QWidget*>(store), static_cast<QWidget*>(inspection) }) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Before each back click the window is put on page 1 with both lists shown, so the click
        // has to hide them.
        showPage(window.get(), 1);
        placeholder(window.get(), "m_pListWidget")->show();
        placeholder(window.get(), "m_pInspectionWidget")->show();
        button(list, list == store ? "m_pBtnBackStore" : "m_pBtnBackInspection")->click();
        EXPECT_EQ(currentPage(window.get()), 2);
        EXPECT_TRUE(placeholder(window.get(), "m_pListWidget")->isHidden());
        EXPECT_TRUE(placeholder(window.get(), "m_pInspectionWidget")->isHidden());
        EXPECT_TRUE(placeholder(window.get(), "m_pHomeMenuWidget")->isHidden());
    }

    QSignalSpy reread(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalUpdataDigitalSet);
    placeholder(window.get(), "m_pListWidget")->show();
    // Store settings opens page 3 and asks once for the settings to be read again.
    button(store, "m_pBtnSettings")->click();
    EXPECT_EQ(currentPage(window.get()), 3);
    EXPECT_EQ(reread.count(), 1);
}

} // namespace
