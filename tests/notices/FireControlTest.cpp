// The fire-control dialog and its collapsed bar over a main window, with the
// toast beside them, all on the one record list.
#include "FireAlarmTestSupport.h"

#include "foundation/CSignalCtrlMsg.h"
#include "notices/CFireCtrMsglDlg.h"
#include "notices/CHideFireCtrMsglDlg.h"
#include "notices/CPopMsgTipsDlg.h"
#include "notices/FireControlWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace vntest;

namespace {

// The main window is shown at a fixed geometry because the placement checks compare positions with
// it. The toast is made silent.
class FireControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FireAlarmInfos::Instance().Clear();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(40, 30, 1200, 800);
        mainWindow->show();
        windows = std::make_unique<FireControlWindows>(mainWindow.get());
        toast = std::make_unique<CPopMsgTipsDlg>();
        toast->setSoundPlayer([](const QString&) {});
    }
    // Objects are released in reverse order of creation, so the windows object goes before the
    // main window that parents its dialog.
    void TearDown() override
    {
        toast.reset();
        windows.reset();
        mainWindow.reset();
        FireAlarmInfos::Instance().Clear();
    }

    // Pushes go through the toast's slot, which also feeds the shared record list that the dialog
    // and the bar read.
    void push(const QJsonObject& alarm) { toast->slotSetAlarmInfos(alarm); }
    // Three form-A alarms, "k1" newest, and the dialog shown on them.
    void openOnThree()
    {
        // Pushed oldest first, so "k1" ends on row 0 and the dialog opens at "1/3".
        for (const char* key : { "k3", "k2", "k1" })
            push(fireAlarmA(key, QStringLiteral("name-") + key));
        windows->showDialog();
    }

    // Looks a widget up by object name and records a test failure that names it when none is
    // found.
    template <typename T> T* in(QWidget* window, const char* name) const
    {
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QWidget* dialog() const { return windows->dialog(); }
    QWidget* bar() const { return windows->bar(); }
    QString dialogCounter() const { return in<QLabel>(dialog(), "m_pLabelCount")->text(); }
    QString toastCounter() const { return in<QLabel>(toast.get(), "m_pLabelCount")->text(); }
    QString title() const { return in<QLineEdit>(dialog(), "m_pLabelTitle")->text(); }
    QString barName() const { return in<QLineEdit>(bar(), "hide_DeviceName")->text(); }
    void click(QWidget* window, const char* button) const { in<QPushButton>(window, button)->click(); }

    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<FireControlWindows> windows;
    std::unique_ptr<CPopMsgTipsDlg> toast;
};

TEST_F(FireControlTest, OneFormAAlarmShowsItsNameAndKeyWithEmptyDetails)
{
    // The dialog is made on first showDialog, so it is still null after the push alone.
    push(fireAlarmA("smoke-01", "Kitchen"));
    EXPECT_EQ(windows->dialog(), nullptr);
    windows->showDialog();

    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_FALSE(bar()->isVisible());
    // With one record both paging buttons are disabled. Fields with no data in the record stay
    // empty.
    EXPECT_EQ(dialogCounter(), "1/1");
    EXPECT_FALSE(in<QPushButton>(dialog(), "previousButton")->isEnabled());
    EXPECT_FALSE(in<QPushButton>(dialog(), "nextButton")->isEnabled());
    EXPECT_EQ(title(), "Kitchen");
    EXPECT_EQ(in<QLineEdit>(dialog(), "deviceId")->text(), "smoke-01");
    for (const char* field : { "deviceType", "signalStrength", "userName" })
        EXPECT_EQ(in<QLineEdit>(dialog(), field)->text(), QString()) << field;
    for (const char* field : { "protectionStatus", "voltageStatus", "location", "emergencyContacts", "alarmContents" })
        EXPECT_EQ(in<QTextEdit>(dialog(), field)->toPlainText(), QString()) << field;
    EXPECT_EQ(in<QPushButton>(dialog(), "m_pBtnSubmit")->text(), "关闭当前页");
    EXPECT_EQ(in<QLabel>(dialog(), "label_20")->text(), "设备ID    :");
}

TEST_F(FireControlTest, ShowingPlacesTheWindowsOnceAndBringsTheMainWindowBack)
{
    push(fireAlarmA("k1", "Kitchen"));
    mainWindow->showMinimized();
    windows->showDialog();
    EXPECT_FALSE(mainWindow->isMinimized());
    // The bar sits at the main window's position plus (350, 100), and the dialog is centred on the
    // main window; the two-pixel tolerance allows for rounding.
    EXPECT_EQ(bar()->pos(), mainWindow->pos() + QPoint(350, 100));
    EXPECT_LE((dialog()->geometry().center() - mainWindow->geometry().center()).manhattanLength(), 2);
    EXPECT_EQ(dialog()->parentWidget(), mainWindow.get());
    EXPECT_TRUE(dialog()->isWindow());

    QWidget* const firstDialog = dialog();
    click(dialog(), "m_pBtnPickup");
    ASSERT_TRUE(bar()->isVisible());
    QSignalSpy announced(&FireAlarmInfos::Instance(), &FireAlarmInfos::signalEnableBtns);
    // A second showDialog reuses the same dialog, hides the bar and announces the current row
    // exactly once.
    windows->showDialog();
    EXPECT_EQ(dialog(), firstDialog);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(announced.count(), 1);
}

TEST_F(FireControlTest, PagingInTheDialogMovesTheToastToo)
{
    openOnThree();
    EXPECT_EQ(dialogCounter(), "1/3");
    // Paging in the dialog moves the list's shared current row, so the toast's counter and name
    // follow it.
    click(dialog(), "nextButton");
    EXPECT_EQ(dialogCounter(), "2/3");
    EXPECT_EQ(toastCounter(), "2/3");
    EXPECT_EQ(title(), "name-k2");
    EXPECT_EQ(in<QLineEdit>(toast.get(), "deviceName")->text(), "name-k2");
    EXPECT_TRUE(in<QPushButton>(dialog(), "previousButton")->isEnabled());
    click(dialog(), "nextButton");
    EXPECT_FALSE(in<QPushButton>(dialog(), "nextButton")->isEnabled());
    click(dialog(), "previousButton");
    EXPECT_EQ(toastCounter(), "2/3");

    QSignalSpy announced(&FireAlarmInfos::Instance(), &FireAlarmInfos::signalEnableBtns);
    // Reflash re-announces the current row once without moving it, and the button stays enabled.
    click(dialog(), "m_pBtnReflash");
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(dialogCounter(), "2/3");
    EXPECT_TRUE(in<QPushButton>(dialog(), "m_pBtnReflash")->isEnabled());
}

TEST_F(FireControlTest, CloseThisPageOnTheSecondOfThreeShowsTheFormerThird)
{
    openOnThree();
    click(dialog(), "nextButton");
    // Closing page two of three removes "k2". The former third record, "k3", moves into row 1, so
    // the counter reads "2/2".
    click(dialog(), "m_pBtnSubmit");
    EXPECT_EQ(alarmKeys(), QStringList({ "k1", "k3" }));
    EXPECT_EQ(dialogCounter(), "2/2");
    EXPECT_EQ(toastCounter(), "2/2");
    EXPECT_EQ(title(), "name-k3");
    EXPECT_EQ(in<QLineEdit>(dialog(), "deviceId")->text(), "k3");
    EXPECT_TRUE(dialog()->isVisible());
}

TEST_F(FireControlTest, RemovingTheLastRecordOrClosingClearsAndHidesAllThree)
{
    struct Case {
        const char* name;
        int alarms;
        const char* button;
    };
    // Close-this-page on a single record and the close button on three records both empty the list
    // and hide the dialog, the bar and the toast.
    const Case cases[] = {
        { "close this page on the only record", 1, "m_pBtnSubmit" },
        { "close button with three records", 3, "m_pBtnClose" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.alarms; ++i)
            push(fireAlarmA(QString::number(i), "name"));
        windows->showDialog();
        click(dialog(), "m_pBtnPickup");
        click(bar(), "m_pBtnExpand");
        ASSERT_TRUE(toast->isVisible());
        ASSERT_TRUE(dialog()->isVisible());
        // The bar is hidden while the dialog shows; show it to see it close as well.
        bar()->show();

        click(dialog(), c.button);
        EXPECT_EQ(FireAlarmInfos::Instance().model()->rowCount(), 0);
        EXPECT_FALSE(dialog()->isVisible());
        EXPECT_FALSE(bar()->isVisible());
        EXPECT_FALSE(toast->isVisible());
    }
}

TEST_F(FireControlTest, CollapseAndExpandSwapTheDialogAndTheBar)
{
    openOnThree();
    click(dialog(), "nextButton");
    click(dialog(), "m_pBtnPickup");
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(barName(), "name-k2");
    EXPECT_EQ(in<QPushButton>(bar(), "m_pBtnExpand")->text(), "展开");

    // Expanding returns to the same row, "2/3", that was current before collapsing.
    click(bar(), "m_pBtnExpand");
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialogCounter(), "2/3");
    EXPECT_EQ(title(), "name-k2");

    // While collapsed, the bar follows the list; its close button hides only the bar.
    click(dialog(), "m_pBtnPickup");
    // A push while collapsed goes to the top of the list. The bar shows its joined form-B name.
    push(fireAlarmB("k4", "Shop", "Office"));
    EXPECT_EQ(barName(), "Shop Office");
    // The bar's close button hides only the bar. The four rows stay, with the new push current on
    // row 0.
    click(bar(), "m_pBtnClose");
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(FireAlarmInfos::Instance().model()->rowCount(), 4);
    EXPECT_EQ(FireAlarmInfos::Instance().currentRow(), 0);
}

TEST_F(FireControlTest, LogOutClosesTheDialogAndTheBar)
{
    openOnThree();
    click(dialog(), "m_pBtnPickup");
    ASSERT_TRUE(bar()->isVisible());
    // Log-out hides the bar while collapsed and, after showDialog, the dialog too.
    emit CSignalCtrlMsg::Instance().signalLogout();
    EXPECT_FALSE(bar()->isVisible());
    windows->showDialog();
    emit CSignalCtrlMsg::Instance().signalLogout();
    EXPECT_FALSE(dialog()->isVisible());
}

// Record text in the rich-text fields shows as it is, never read as markup.
TEST_F(FireControlTest, DetailFieldsShowRecordTextAsPlainText)
{
    push(fireAlarmA("k1", "Kitchen"));
    windows->showDialog();
    const QString markup = QStringLiteral("<b>bold</b> <img src=\"file:///etc/passwd\"> &amp; <a href=\"x\">link</a>");
    QStandardItemModel* model = FireAlarmInfos::Instance().model();
    // Columns 3, 4, 7, 8 and 9 are set directly on the model. Reflash then loads them into the
    // five text edits, which must show the markup characters unchanged and stay read-only.
    for (int column : { 3, 4, 7, 8, 9 })
        model->setItem(0, column, new QStandardItem(markup));
    click(dialog(), "m_pBtnReflash");
    for (const char* field :
        { "protectionStatus", "voltageStatus", "location", "emergencyContacts", "alarmContents" }) {
        QTextEdit* edit = in<QTextEdit>(dialog(), field);
        EXPECT_EQ(edit->toPlainText(), markup) << field;
        EXPECT_TRUE(edit->isReadOnly()) << field;
    }
}

} // namespace
