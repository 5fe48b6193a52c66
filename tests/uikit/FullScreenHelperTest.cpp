/*
 * Checks WgtFullScreenHelper inside a Host window's layout. Switching lifts the helper out into a
 * full-screen top-level window that keeps Host as its parent; switching back restores its original
 * flags and embeds it again. signal_changeToFullScreen fires once per real change. Esc, whether
 * pressed on the helper or on its exit tip, or signalled through the CSignalCtrlMsg singleton,
 * leaves full screen only while the tip is enabled. The tip hides itself on a timer, and no key
 * press reaches Host.
 */
#include "foundation/CSignalCtrlMsg.h"
#include "uikit/WgtFullScreenHelper.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with the helper in its layout; counts the keys that reach it.
class Host : public QWidget {
public:
    // The layout and show() must come first, so the helper starts embedded and visible before any
    // test switches it.
    Host()
    {
        auto* layout = new QVBoxLayout(this);
        helper = new WgtFullScreenHelper(this);
        layout->addWidget(helper);
        resize(640, 480);
        show();
    }
    WgtFullScreenHelper* helper;
    // Counts every key press that reaches the host, so the tests can show the helper passes none
    // up.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

void pressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Collects the first argument of each emission in order, so a test can compare the whole on/off
// sequence at once.
QList<bool> states(const QSignalSpy& spy)
{
    QList<bool> result;
    for (const QList<QVariant>& args : spy)
        result << args.at(0).toBool();
    return result;
}

} // namespace

TEST(FullScreenHelper, TogglesOutAndBackWithItsFlagsAndOneSignalEach)
{
    Host host;
    WgtFullScreenHelper* helper = host.helper;
    const Qt::WindowFlags embedded = helper->windowFlags();
    QSignalSpy changed(helper, &WgtFullScreenHelper::signal_changeToFullScreen);

    helper->exitFullScreen();
    // Asking to leave while still embedded emits nothing, because no state changes.
    EXPECT_EQ(changed.count(), 0) << "leaving while embedded says nothing";

    helper->switchFullScreen();
    EXPECT_TRUE(helper->isWindow());
    EXPECT_TRUE(helper->isFullScreen());
    // While full screen the helper is its own window but keeps the host as its parent, so
    // switching back can return it to the layout.
    EXPECT_EQ(helper->parentWidget(), &host);
    helper->switchFullScreen();
    EXPECT_FALSE(helper->isFullScreen());
    EXPECT_EQ(helper->windowFlags(), embedded);
    EXPECT_FALSE(helper->isWindow());
    EXPECT_EQ(states(changed), (QList<bool> { true, false }));
}

TEST(FullScreenHelper, EscLeavesFromTheHostTheHintOrTheHubOnlyWhileSwitchedOn)
{
    Host host;
    WgtFullScreenHelper* helper = host.helper;
    const auto escapeVia = [helper](int source) {
        switch (source) {
        case 0:
            pressKey(helper, Qt::Key_Escape);
            break;
        case 1:
            pressKey(helper->exitTip(), Qt::Key_Escape);
            break;
        default:
            // The third source is the application-wide Esc signal from the CSignalCtrlMsg
            // singleton, with no key event sent to any widget.
            emit Base::CSingleton<CSignalCtrlMsg>::Instance().signal_pressedEscKey();
        }
    };
    for (int source = 0; source < 3; ++source) {
        SCOPED_TRACE(source);
        helper->switchFullScreen();
        EXPECT_TRUE(helper->exitTip()->isVisible());
        escapeVia(source);
        EXPECT_FALSE(helper->isFullScreen());
        EXPECT_FALSE(helper->exitTip()->isVisible());
    }

    // With the tip turned off, none of the three Esc sources below leaves full screen. Only the
    // explicit switch does, so the spy records a single true/false pair and no extra emissions.
    helper->setShowExitTip(false);
    QSignalSpy changed(helper, &WgtFullScreenHelper::signal_changeToFullScreen);
    helper->switchFullScreen();
    EXPECT_FALSE(helper->exitTip()->isVisible());
    for (int source = 0; source < 3; ++source)
        escapeVia(source);
    EXPECT_TRUE(helper->isFullScreen());
    helper->switchFullScreen();
    EXPECT_EQ(states(changed), (QList<bool> { true, false }));
}

TEST(FullScreenHelper, HintHidesItselfAndNoKeyReachesTheParent)
{
    Host host;
    WgtFullScreenHelper* helper = host.helper;
    EXPECT_EQ(helper->exitTip()->text(), QStringLiteral("请按Esc键退出"));
    auto* timer = helper->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 5000);
    // Shortens the 5000 ms interval to 10 ms so the test does not wait five seconds for the tip to
    // hide.
    timer->setInterval(10);

    helper->switchFullScreen();
    EXPECT_TRUE(helper->exitTip()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !helper->exitTip()->isVisible(); }, 2000));
    EXPECT_TRUE(helper->isFullScreen()) << "the hint goes, full screen stays";

    pressKey(helper, Qt::Key_A);
    helper->switchFullScreen();
    pressKey(helper, Qt::Key_A);
    // Presses sent while full screen and again after returning to the layout both stop at the
    // helper; none reaches the host.
    EXPECT_EQ(host.keys, 0);
}
