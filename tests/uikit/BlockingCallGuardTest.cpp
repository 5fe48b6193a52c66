// A blocking call's guard: its controls take no input while the call runs,
// the input that reached the application meanwhile is dropped when it ends,
// and the controls come back as they were.
#include "uikit/BlockingCallGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void postClick(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
        QCoreApplication::postEvent(widget,
            new QMouseEvent(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

TEST(BlockingCallGuard, InputQueuedDuringTheCallIsDroppedAndTheControlsComeBackAsTheyWere)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("登录"), &window);
    auto* edit = new QLineEdit(&window);
    auto* off = new QPushButton(QStringLiteral("off"), &window);
    // Left enabled by the call, as a dialog's close button is: only the
    // guard's filter keeps the input queued for it from arriving.
    auto* close = new QPushButton(QStringLiteral("关闭"), &window);
    auto* note = new QLineEdit(&window);
    off->setEnabled(false);
    button->move(0, 0);
    edit->move(0, 40);
    close->move(0, 80);
    note->move(0, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    int closes = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(close, &QPushButton::clicked, [&] { ++closes; });

    {
        BlockingCallGuard guard { button, edit, off };
        EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(close->isEnabled());
        // What the user did while the call held the event loop.
        postClick(button);
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        postClick(close);
        QCoreApplication::postEvent(
            note, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    }
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(off->isEnabled()) << "a control disabled before stays so";
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(closes, 0) << "nothing the user did during the call acts after it";
    EXPECT_TRUE(note->text().isEmpty());

    // Input after the call is the user's next request.
    postClick(button);
    postClick(close);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(closes, 1);
}

} // namespace
