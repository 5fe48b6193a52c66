// The title bar's fire-alarm wiring: pushes reach the process-wide toast, its
// view button and an opened smoke detector show the fire-control dialog.
#include "MainWindowFixture.h"

#include "foundation/CSignalCtrlMsg.h"
#include "notices/CFireCtrMsglDlg.h"
#include "notices/CPopMsgTipsDlg.h"
#include "notices/FireAlarmInfos.h"
#include "provider/push/VnGrpc.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every test runs with an empty FireAlarmInfos singleton, so counters such as 1/1 start from no
// earlier pushes and leave none behind for later tests.
class FireAlarmTitleTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Base::CSingleton<FireAlarmInfos>::Instance().Clear();
    }
    void TearDown() override
    {
        Base::CSingleton<FireAlarmInfos>::Instance().Clear();
        // Cleared before the base TearDown, the reverse of SetUp's order.
        MainWindowFixture::TearDown();
    }

    static CPopMsgTipsDlg* toast()
    {
        // The toast has no parent, so it is looked up in QApplication's top-level list; the first
        // CPopMsgTipsDlg wins, and the result is null if none exists yet.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CPopMsgTipsDlg*>(window))
                return found;
        }
        return nullptr;
    }
    // The fire-control dialog is a child of the main window and is found recursively; it stays
    // null until something opens it.
    static CFireCtrMsglDlg* dialogOf(QWidget* window) { return window->findChild<CFireCtrMsglDlg*>(); }
};

TEST_F(FireAlarmTitleTest, APushShowsTheToastWhoseViewButtonOpensTheDialog)
{
    auto window = makeWindow();
    window->show();
    // The toast must already exist once the window shows, before any push arrives.
    ASSERT_NE(toast(), nullptr);
    // A do-nothing sound player keeps the alarm from playing audio during the test.
    toast()->setSoundPlayer([](const QString&) {});
    // No dialog exists before the push, so the later non-null check proves the view button created
    // it.
    EXPECT_EQ(dialogOf(window.get()), nullptr);

    // The push is emitted straight on the VnGrpc singleton's signal, the same path a real device
    // alarm takes.
    emit Base::CSingleton<VnGrpc>::Instance().signal_DeviceAlarm(QJsonObject { { "mac", "smoke-7" },
        { "deviceName", "Kitchen" }, { "alarmTime", "2024-03-01 10:20:30" }, { "alarmContent", "检测到烟雾" } });
    EXPECT_TRUE(toast()->isVisible());
    EXPECT_EQ(child<QLineEdit>(toast(), "alarmContent")->text(), QStringLiteral("检测到烟雾"));

    child<QPushButton>(toast(), "m_pBtnEnter")->click();
    CFireCtrMsglDlg* dialog = dialogOf(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(child<QLineEdit>(dialog, "deviceId")->text(), QStringLiteral("smoke-7"));
    // A single stored alarm makes the counter read 1/1.
    EXPECT_EQ(child<QLabel>(dialog, "m_pLabelCount")->text(), QStringLiteral("1/1"));
}

TEST_F(FireAlarmTitleTest, AnOpenedSmokeDetectorShowsItsAlarmRowOnTheLivePage)
{
    auto window = makeWindow();
    window->show();
    toast()->setSoundPlayer([](const QString&) {});
    emit Base::CSingleton<VnGrpc>::Instance().signal_DeviceAlarm(
        QJsonObject { { "mac", "smoke-1" }, { "deviceName", "Hall" } });
    // Title index 3 leaves the stacked widget on page 2, away from the live page, so the switch to
    // page 0 below can be observed.
    window->titleWidget()->SetCurSelectIndex(3);
    ASSERT_EQ(currentPage(window.get()), 2);

    // The opened detector, smoke-2, is not the pushed smoke-1; with both present the counter is
    // expected to read 1/2.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signal_showYanganWgt(
        QStringLiteral("smoke-2"), QStringLiteral("厨房烟感"));

    EXPECT_EQ(currentPage(window.get()), 0);
    // The title bar's state follows the switch: menu id 0 and the monitor button checked.
    EXPECT_EQ(status().homeMenuId, 0);
    EXPECT_TRUE(child<QPushButton>(window.get(), "m_pBtnMonitor")->isChecked());
    CFireCtrMsglDlg* dialog = dialogOf(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(child<QLineEdit>(dialog, "m_pLabelTitle")->text(), QStringLiteral("厨房烟感"));
    EXPECT_EQ(child<QLabel>(dialog, "m_pLabelCount")->text(), QStringLiteral("1/2"));
    EXPECT_EQ(Base::CSingleton<FireAlarmInfos>::Instance().currentColumnText(FireAlarmInfos::ColContent),
        QStringLiteral("查看告警信息"));
}

} // namespace
