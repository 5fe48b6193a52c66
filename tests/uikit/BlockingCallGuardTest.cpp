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
    off->setEnabled(false);
    button->move(0, 0);
    edit->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    {
        BlockingCallGuard guard { button, edit, off };
        EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
        // What the user did while the call held the event loop.
        postClick(button);
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    }
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(off->isEnabled()) << "a control disabled before stays so";
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->text().isEmpty());

    // Input after the call is the user's next request.
    postClick(button);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

} // namespace
