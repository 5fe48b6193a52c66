// Full screen on an X display without a window manager, where nobody acts on
// the full-screen state a window asks for.
#include "uikit/WgtFullScreenHelper.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(FullScreenBareDisplay, TheHelperCoversTheWholeScreenAndGoesBackToItsPlace)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* helper = new WgtFullScreenHelper(&host);
    layout->addWidget(helper);
    host.setGeometry(100, 80, 979, 500);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QRect embedded = helper->geometry();
    const QRect screen = host.screen()->geometry();
    ASSERT_NE(embedded.size(), screen.size());

    helper->switchFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(helper));
    // What the display server placed, not only what the widget asked for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return helper->windowHandle()->geometry() == screen; }, 5000))
        << "at " << helper->windowHandle()->geometry().x() << "," << helper->windowHandle()->geometry().y() << " "
        << helper->windowHandle()->geometry().width() << "x" << helper->windowHandle()->geometry().height();
    EXPECT_EQ(helper->exitTip()->geometry().center(), screen.center());

    helper->switchFullScreen();
    EXPECT_FALSE(helper->isWindow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return helper->geometry() == embedded; }, 5000));
}
