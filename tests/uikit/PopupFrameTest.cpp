/*
 * Tests two popup helpers of the UI kit. BackPaintWidget gets synthetic focus-out events with the
 * cursor placed inside or outside it. It is expected to hide only when the pointer is outside, or
 * when a widget it watches loses focus while the pointer is elsewhere. WgtPopup is checked for its
 * size, flags, translucent background and drop shadow around a fixed-size label. It is also
 * checked, in a child run on a virtual X display, for closing when a real click lands outside it.
 */
#include "uikit/BackPaintWidget.h"
#include "uikit/WgtPopup.h"

#include "tests/support/VirtualDisplay.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A picker frame as the time edit builds it: a child list and a button.
struct Frame {
    BackPaintWidget frame { nullptr, false };
    // Created as a child of frame in the constructor, so it is deleted along with frame.
    QListView* list;

    Frame()
    {
        frame.setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        auto* layout = new QVBoxLayout(&frame);
        list = new QListView(&frame);
        layout->addWidget(list);
        // Spans (100, 100) to (300, 300) on screen, so a cursor at (150, 150) is inside and one at
        // (600, 50) outside.
        frame.setGeometry(100, 100, 200, 200);
        frame.show();
    }

    void loseFocus()
    {
        // ActiveWindowFocusReason is the reason given when another window becomes active.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&frame, &out);
    }
};

class Content : public QLabel {
public:
    explicit Content(QWidget* parent)
        : QLabel(QStringLiteral("content"), parent)
    {
        setFixedSize(120, 60);
    }
};

} // namespace

TEST(BackPaintWidget, HidesOnFocusLossOnlyWithThePointerOutside)
{
    Frame inside;
    // With the pointer inside, the focus loss did not come from a click elsewhere, so the frame
    // must stay.
    QCursor::setPos(150, 150);
    inside.loseFocus();
    EXPECT_TRUE(inside.frame.isVisible()) << "e.g. a window that came up by keyboard";

    // A press on a child: the frame takes the focus and stays open.
    QTest::mousePress(inside.list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(inside.frame.isVisible());

    QCursor::setPos(600, 50);
    inside.loseFocus();
    EXPECT_FALSE(inside.frame.isVisible()) << "a click on another window";
}

TEST(BackPaintWidget, AWatchedWidgetThatLosesTheFocusElsewhereHidesTheFrame)
{
    Frame watched;
    auto* other = new QPushButton(QStringLiteral("other"), &watched.frame);
    // Once watched, the button losing focus with the pointer outside must hide the frame, though
    // the frame itself got no focus event.
    watched.frame.addWatchedWidget(other);
    QCursor::setPos(600, 50);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(other, &out);
    EXPECT_FALSE(watched.frame.isVisible());
}

TEST(WgtPopup, FramesItsContentInAShadowMargin)
{
    WgtPopup<Content> popup(nullptr, 5);
    // Content of 120 by 60 with a margin of 5 on every side gives 120 + 2*5 by 60 + 2*5, that is
    // 130 by 70; the same sum gives 210 by 110 after the resize below.
    EXPECT_EQ(popup.size(), QSize(130, 70));
    EXPECT_TRUE(popup.windowFlags() & Qt::Popup);
    EXPECT_TRUE(popup.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(popup.content()->parentWidget(), &popup);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(popup.content()->graphicsEffect());
    ASSERT_TRUE(shadow);
    // The blur radius equals the margin, and the zero offset spreads the shadow evenly into it.
    EXPECT_EQ(shadow->blurRadius(), 5);
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));

    popup.content()->setFixedSize(200, 100);
    // Called after the content grows, it is expected to set the margin of 5 around the new size.
    popup.resizeToContent();
    EXPECT_EQ(popup.size(), QSize(210, 110));
}

// Runs on a private X display, in a child run of this test program.
TEST(WgtPopup, ClosesOnAClickOutsideItOnARealDisplay)
{
    // Without the variable this is the parent run. It starts a virtual display, reruns only this
    // test in a child process with that display's environment and the variable set, and passes if
    // the child exits 0 and reports one passed test. The child itself skips this branch and runs
    // the real check below.
    if (!qEnvironmentVariableIsSet("VORNVMS_POPUP_ON_DISPLAY")) {
        vntest::VirtualDisplay display;
        QString error;
        ASSERT_TRUE(display.start(&error)) << qPrintable(error);
        QProcessEnvironment env = display.environment();
        env.insert(QStringLiteral("VORNVMS_POPUP_ON_DISPLAY"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=WgtPopup.ClosesOnAClickOutsideItOnARealDisplay") });
        // Up to 60 s for the child; its merged output is attached to any failure.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << qPrintable(output);
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << qPrintable(output);
        return;
    }

    QWidget window;
    window.setGeometry(0, 0, 600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WgtPopup<Content> popup(&window, 5);
    popup.move(100, 100);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));

    // xdotool moves the real pointer and presses button 1, so the popup gets a genuine press from
    // the X server rather than a synthetic Qt event; the lambda returns xdotool's exit code.
    auto click = [](int x, int y) {
        return QProcess::execute(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                QStringLiteral("1") });
    };
    // (150, 130) lies inside the 130 by 70 popup placed at (100, 100); (450, 300) is outside it
    // but still on the window.
    ASSERT_EQ(click(150, 130), 0) << "a click inside keeps it open";
    // A short wait lets any close the click would cause happen before visibility is checked.
    QTest::qWait(200);
    EXPECT_TRUE(popup.isVisible());
    ASSERT_EQ(click(450, 300), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }, 5000));
}
