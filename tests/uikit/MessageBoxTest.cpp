/*
 * Checks the modal message and notice boxes from CommonUIProxy and the layout VnMessageBox gives
 * each type. vntest::whenModal registers a callback that receives the box once it runs modally.
 * closeBox records the box's geometry and then closes it by a named button, by Esc or by a close
 * event. The expected results are 0 for confirm and 1 for every other way of closing. The cases
 * expect a 460 x 240 box centred on its parent, or on the whole desktop when there is no parent.
 */
#include "UiTestHelpers.h"

#include "uikit/CommonUIProxy.h"
#include "uikit/VnFramelessDialog.h"
#include "uikit/VnMessageBox.h"

#include <QDesktopWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// findChild returns nullptr when no button has that name, so a wrong name fails at the call that
// uses it.
QPushButton* buttonIn(QWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(QLatin1String(name));
}

// Closes the modal box the way a user would; records what the box looked like.
struct Closing {
    const char* how; // a button's object name, or "esc" / "close-event"
    // Taken before closing, while the box still shows at the place and size it was given.
    QRect geometry;
};

void closeBox(QWidget* box, Closing& closing)
{
    closing.geometry = box->geometry();
    const QString how = QLatin1String(closing.how);
    if (how == QLatin1String("esc"))
        QTest::keyClick(box, Qt::Key_Escape);
    else if (how == QLatin1String("close-event"))
        box->close();
    else
        QTest::mouseClick(buttonIn(box, closing.how), Qt::LeftButton);
}

} // namespace

TEST(MessageBox, ResultsComeFromTheWayTheUserClosesIt)
{
    const struct {
        int type;
        const char* how;
        int result;
    } cases[] = {
        { MsgWarning, "pBtn_Confirm", 0 },
        { MsgWarning, "pBtn_Cancel", 1 },
        { MsgTextOnly, "pBtn_Cancel_2", 1 },
        { MsgTextOnly, "pBtn_Confirm", 0 },
        { MsgError, "pBtn_Close", 1 },
        { MsgSuccess, "esc", 1 },
        { MsgSuccess, "close-event", 1 },
    };
    QWidget parent;
    parent.setGeometry(200, 150, 1000, 700);
    parent.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case registers a fresh callback, since the box is shown again for every row.
        Closing closing { c.how, {} };
        vntest::whenModal([&closing](QWidget* box) { closeBox(box, closing); });
        EXPECT_EQ(CommonUIProxy::showMessageBox(
                      c.type, QStringLiteral("提示"), QStringLiteral("确定要退出软件吗？"), &parent, true),
            c.result);
        EXPECT_EQ(closing.geometry.size(), QSize(460, 240));
        // The box is centred on its 1000 x 700 parent, at (700,500), whatever way it is closed.
        EXPECT_EQ(closing.geometry.center(), parent.geometry().center());
    }
}

TEST(MessageBox, NoticeHasOnlyConfirmAndEscStillSaysNo)
{
    bool cancelShown = true;
    bool closeShown = true;
    vntest::whenModal([&](QWidget* box) {
        // A notice box must hide both cancel buttons and the close button, and Esc still gives 1.
        cancelShown = buttonIn(box, "pBtn_Cancel")->isVisible() || buttonIn(box, "pBtn_Cancel_2")->isVisible();
        closeShown = buttonIn(box, "pBtn_Close")->isVisible();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(
        CommonUIProxy::showNoticeBox(MsgWarning, QStringLiteral("警告"), QStringLiteral("账号已经删除"), nullptr), 1);
    EXPECT_FALSE(cancelShown);
    EXPECT_FALSE(closeShown);
}

TEST(MessageBox, NullParentCentresOnTheWholeDesktop)
{
    Closing closing { "pBtn_Confirm", {} };
    vntest::whenModal([&closing](QWidget* box) { closeBox(box, closing); });
    EXPECT_EQ(
        CommonUIProxy::showMessageBox(MsgSuccess, QStringLiteral("提示"), QStringLiteral("保存成功"), nullptr, false),
        0);
    // With no parent, the box centres on the whole desktop's geometry.
    EXPECT_EQ(closing.geometry.center(), QApplication::desktop()->geometry().center());
}

TEST(MessageBox, TypesShowTheirIconButtonsAndHeight)
{
    // TextOnly boxes have no icon, a centred description, their cancel button on the left of
    // confirm and a maximum height of 200. The other types show an icon, put cancel on the right
    // and stop at 150.
    const struct {
        int type;
        bool showCancel;
        bool icon, cancelLeft, cancelRight;
        int maxHeight;
    } cases[] = {
        { MsgSuccess, false, true, false, false, 150 },
        { MsgWarning, true, true, false, true, 150 },
        { MsgError, true, true, false, true, 150 },
        { MsgTextOnly, true, false, true, false, 200 },
        { MsgTextOnly, false, false, false, false, 200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " cancel " << c.showCancel);
        VnFramelessDialog<VnMessageBox> dialog;
        VnMessageBox* box = dialog.content();
        box->setContent(c.type, QStringLiteral("提示"), QStringLiteral("正文"), c.showCancel);
        dialog.show();
        const auto* icon = box->findChild<QLabel*>(QStringLiteral("lab_Icon"));
        EXPECT_EQ(icon->isVisible(), c.icon);
        if (c.icon) {
            // The icon label must actually hold the type's picture, not just be visible.
            EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull()) << "the type's picture is missing";
        }
        EXPECT_EQ(buttonIn(box, "pBtn_Cancel_2")->isVisible(), c.cancelLeft);
        EXPECT_EQ(buttonIn(box, "pBtn_Cancel")->isVisible(), c.cancelRight);
        EXPECT_TRUE(buttonIn(box, "pBtn_Confirm")->isVisible());
        EXPECT_TRUE(buttonIn(box, "pBtn_Close")->isVisible());
        EXPECT_EQ(box->maximumHeight(), c.maxHeight);
        EXPECT_EQ(buttonIn(box, "pBtn_Confirm")->text(), QStringLiteral("确定"));
        const auto* desc = box->findChild<QLabel*>(QStringLiteral("lab_Desc"));
        EXPECT_EQ(bool(desc->alignment() & Qt::AlignHCenter), c.type == MsgTextOnly);
        if (c.cancelLeft) {
            EXPECT_LT(buttonIn(box, "pBtn_Cancel_2")->x(), buttonIn(box, "pBtn_Confirm")->x());
        }
        if (c.cancelRight) {
            EXPECT_GT(buttonIn(box, "pBtn_Cancel")->x(), buttonIn(box, "pBtn_Confirm")->x());
        }
    }
}

TEST(MessageBox, MoveToCenterOverhangsASmallerReference)
{
    QWidget reference;
    reference.setGeometry(300, 300, 100, 60);
    reference.show();
    QWidget widget;
    widget.resize(301, 200);
    CommonUIProxy::moveToCenter(&widget, &reference);
    // (100 - 301) / 2 truncates toward zero to -100, so x = 200, and y = 300 + (60 - 200) / 2 =
    // 230; the wider widget overhangs the small reference on both sides.
    EXPECT_EQ(widget.pos(), QPoint(300 + (100 - 301) / 2, 300 - 70));
    CommonUIProxy::moveToCenter(&widget, nullptr);
    // With a null reference the widget stays where the previous call put it, at (200,230).
    EXPECT_EQ(widget.pos(), QPoint(300 - 100, 230));
}
