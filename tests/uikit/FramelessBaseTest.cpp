/*
 * Checks CBaseWindow and CBaseTitle: the resize bands they report under the pointer, the cursors
 * they set, drag resizes limited by the minimum size, title-bar moves and double-click maximising,
 * the timer that ends a resting drag, and CBaseDialog kept inside its parent. Mouse events are
 * sent with sendMouse at global positions. A press followed by a move with the button held is one
 * drag step, and no release is sent. kBands drives both a bare window and a title bar on the same
 * window with the same points, because the cases expect the title bar to judge bands against its
 * window's frame rather than its own 40-row strip.
 */
#include "UiTestHelpers.h"

#include "uikit/BorderRegion.h"
#include "uikit/CBaseDialog.h"
#include "uikit/CBaseTitle.h"
#include "uikit/CBaseWindow.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using vntest::sendMouse;

namespace {

// The window under test: first pixel (100,100), last (499,399), minimum 200 x 150.
const QRect kWindow(100, 100, 400, 300);
// The lower bound a drag may not shrink the window below, set on every TestWindow.
const QSize kMinimum(200, 150);
// Marks cases that only check the hovered band and cursor and do no drag.
const QPoint kNoDrag(-1, -1);

// windowCode and titleCode are the region() values the window and the title bar should report at
// hover. resized is the window's geometry after one drag from hover to dragTo. Top-left to (80,60)
// gives (80,60,420,340), which keeps the right edge at 499 and the bottom at 399. Bottom to y 449
// gives a height of 449 - 100 = 349.
struct BandCase {
    const char* name;
    QPoint hover;
    int windowCode;
    int titleCode;
    Qt::CursorShape windowCursor;
    QPoint dragTo;
    QRect resized;
};

// Region codes and cursors at the bands, and the rectangle after one drag step.
const BandCase kBands[] = {
    { "top-left corner", { 100, 100 }, 4, 4, Qt::SizeFDiagCursor, { 80, 60 }, { 80, 60, 420, 340 } },
    { "corner reaches 5 px in", { 105, 105 }, 4, 4, Qt::SizeFDiagCursor, kNoDrag, {} },
    { "top band beside the corner", { 106, 105 }, 0, 0, Qt::SizeVerCursor, { 106, 50 }, { 100, 50, 400, 350 } },
    { "top stays above the minimum", { 300, 100 }, 0, 0, Qt::SizeVerCursor, { 300, 249 }, kWindow },
    { "bottom", { 300, 399 }, 1, 1, Qt::SizeVerCursor, { 300, 449 }, { 100, 100, 400, 349 } },
    { "left", { 100, 250 }, 2, 2, Qt::SizeHorCursor, { 150, 250 }, { 150, 100, 350, 300 } },
    { "left stays when closer than the minimum", { 100, 250 }, 2, 2, Qt::SizeHorCursor, { 300, 250 }, kWindow },
    { "right", { 499, 250 }, 3, 3, Qt::SizeHorCursor, { 549, 250 }, { 100, 100, 449, 300 } },
    { "right is held at the minimum by the window", { 499, 250 }, 3, 3, Qt::SizeHorCursor, { 150, 250 },
        { 100, 100, 200, 300 } },
    { "bottom-left at exactly the minimum", { 100, 399 }, 5, 5, Qt::SizeBDiagCursor, { 299, 250 },
        { 299, 100, 201, 150 } },
    { "bottom-left one pixel short", { 100, 399 }, 5, 5, Qt::SizeBDiagCursor, { 300, 249 }, kWindow },
    { "bottom-right (a title bar has none)", { 499, 399 }, 6, 3, Qt::SizeFDiagCursor, { 599, 499 },
        { 100, 100, 499, 399 } },
    { "top-right", { 499, 100 }, 7, 7, Qt::SizeBDiagCursor, { 549, 50 }, { 100, 50, 449, 350 } },
    { "inside", { 300, 250 }, 8, -1, Qt::ArrowCursor, kNoDrag, {} },
};

class TestWindow : public CBaseWindow {
public:
    TestWindow()
    {
        setMouseTracking(true); // hover feedback, as the client's windows have it
        setMinimumSize(kMinimum);
        setGeometry(kWindow);
        show();
    }
};

// The press starts the band found at from and the move performs one step; with no release sent,
// the band stays active after the step.
void drag(QWidget* target, const QPoint& from, const QPoint& to)
{
    sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

} // namespace

TEST(FramelessBase, WindowAndTitleBarBandsAndResizeSteps)
{
    for (const BandCase& c : kBands) {
        SCOPED_TRACE(c.name);
        {
            TestWindow window;
            sendMouse(&window, QEvent::MouseMove, c.hover);
            EXPECT_EQ(window.region(), c.windowCode);
            EXPECT_EQ(window.cursor().shape(), c.windowCursor);
            // Drags only where both objects report the same band, since a single dragTo and
            // resized serve both. Bottom-right is dragged on the window only, because the title
            // bar reports right (3) there.
            if (c.dragTo != kNoDrag && c.windowCode == c.titleCode) {
                drag(&window, c.hover, c.dragTo);
                EXPECT_EQ(window.geometry(), c.resized);
            }
        }
        {
            TestWindow parent;
            CBaseTitle title(&parent);
            title.setGeometry(0, 0, 400, 40);
            title.setMouseTracking(true);
            sendMouse(&title, QEvent::MouseMove, c.hover);
            EXPECT_EQ(title.region(), c.titleCode);
            // The title bar sets the cursor on its parent window, and the expected shape comes
            // from BorderRegion::cursorFor for the title's code.
            EXPECT_EQ(parent.cursor().shape(), BorderRegion::cursorFor(c.titleCode));
            if (c.dragTo != kNoDrag && c.windowCode == c.titleCode) {
                drag(&title, c.hover, c.dragTo);
                EXPECT_EQ(parent.geometry(), c.resized);
            }
        }
    }
}

TEST(FramelessBase, TitleBarDragMovesItsWindowAndDoubleClickMaximises)
{
    TestWindow parent;
    CBaseTitle title(&parent);
    title.setGeometry(0, 0, 400, 40);
    title.setMouseTracking(true);
    QSignalSpy moved(&title, &CBaseTitle::signalMove);

    // Hovering at (300,120), away from every band, leaves no resize band active, so the following
    // press starts a move of the parent rather than a resize.
    sendMouse(&title, QEvent::MouseMove, { 300, 120 });
    drag(&title, { 300, 120 }, { 320, 150 });
    sendMouse(&title, QEvent::MouseMove, { 330, 140 }, Qt::NoButton, Qt::LeftButton);
    // The two moves add up to (+30,+20) from the press at (300,120), so the window's origin goes
    // from (100,100) to (130,120) with its size unchanged.
    EXPECT_EQ(parent.geometry(), QRect(130, 120, 400, 300));

    sendMouse(&title, QEvent::MouseButtonDblClick, { 330, 140 }, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(parent.isMaximized());
    sendMouse(&title, QEvent::MouseButtonDblClick, { 330, 140 }, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(parent.isMaximized());
    EXPECT_GE(moved.count(), 2);

    CBaseTitle orphan;
    QSignalSpy orphanMoved(&orphan, &CBaseTitle::signalMove);
    sendMouse(&orphan, QEvent::MouseButtonDblClick, { 5, 5 }, Qt::LeftButton, Qt::LeftButton);
    // A title bar with no parent window still emits signalMove once on a double-click.
    EXPECT_EQ(orphanMoved.count(), 1);
}

TEST(FramelessBase, MaximisedWindowIgnoresMovesAndReleaseEndsTheBand)
{
    TestWindow window;
    window.showMaximized();
    const QRect maximised = window.geometry();
    sendMouse(&window, QEvent::MouseMove, window.mapToGlobal(QPoint(0, 0)));
    // At the corner of a maximised window no band is reported, and the drag that follows leaves
    // the geometry unchanged.
    EXPECT_EQ(window.region(), BorderRegion::WindowNone);
    drag(&window, window.mapToGlobal(QPoint(0, 0)), window.mapToGlobal(QPoint(50, 50)));
    EXPECT_EQ(window.geometry(), maximised);

    TestWindow normal;
    sendMouse(&normal, QEvent::MouseMove, { 100, 250 });
    sendMouse(&normal, QEvent::MouseButtonPress, { 100, 250 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&normal, QEvent::MouseButtonRelease, { 100, 250 }, Qt::LeftButton);
    // Releasing the button ends the left band the press started and puts the arrow cursor back.
    EXPECT_EQ(normal.region(), BorderRegion::WindowNone);
    EXPECT_EQ(normal.cursor().shape(), Qt::ArrowCursor);
}

TEST(FramelessBase, PointerRestingASecondMidDragEndsTheResize)
{
    QTime now(12, 0, 0);
    TestWindow window;
    // Injects the clock OnTimer reads, so the test can step time by exact milliseconds without
    // waiting.
    window.setTimeOfDay([&now] { return now; });
    sendMouse(&window, QEvent::MouseMove, { 100, 250 });
    sendMouse(&window, QEvent::MouseButtonPress, { 100, 250 }, Qt::LeftButton, Qt::LeftButton);

    now = now.addMSecs(1000);
    window.OnTimer();
    EXPECT_EQ(window.region(), 2) << "a second is not yet more than a second";

    now = now.addMSecs(1);
    // At 1001 ms past the press the band ends, so the move below, with the button still held, no
    // longer resizes the window.
    window.OnTimer();
    EXPECT_EQ(window.region(), BorderRegion::WindowNone);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    sendMouse(&window, QEvent::MouseMove, { 150, 250 }, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.geometry(), kWindow);

    // Across midnight the difference is negative: the band stays until the next move.
    TestWindow late;
    QTime lateNow(23, 59, 59, 900);
    late.setTimeOfDay([&lateNow] { return lateNow; });
    sendMouse(&late, QEvent::MouseMove, { 100, 250 });
    lateNow = QTime(0, 0, 2);
    late.OnTimer();
    EXPECT_EQ(late.region(), 2);
}

namespace {

// Sets m_bKeepInParent before showing. The dialog is a frameless top-level window at x 650..849,
// inside the parent's x range of 100..899.
class KeptDialog : public CBaseDialog {
public:
    KeptDialog(QWidget* parent, bool keep)
        : CBaseDialog(parent)
    {
        m_bKeepInParent = keep;
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(650, 300, 200, 100);
        show();
    }
};

} // namespace

TEST(FramelessBase, DialogKeptInsideItsParentCarriesRefusedStepsOver)
{
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();

    KeptDialog kept(&parent, true);
    sendMouse(&kept, QEvent::MouseButtonPress, { 700, 350 }, Qt::LeftButton, Qt::LeftButton);
    const auto moveTo = [&kept](int x) {
        sendMouse(&kept, QEvent::MouseMove, { x, 350 }, Qt::NoButton, Qt::LeftButton);
    };
    moveTo(760); // from inside, one step may leave
    // The step from the press at 700 to 760 is +60, so 650 becomes 710 and the dialog now reaches
    // x 909, past the parent's edge at 899.
    EXPECT_EQ(kept.pos(), QPoint(710, 300));
    moveTo(780); // outside before and after: refused
    EXPECT_EQ(kept.pos(), QPoint(710, 300));
    moveTo(700); // measured from 760, so the refused 20 pixels are not lost
    // The step from 760 to 700 is -60, which takes 710 back to 650.
    EXPECT_EQ(kept.pos(), QPoint(650, 300));

    KeptDialog free(&parent, false);
    sendMouse(&free, QEvent::MouseButtonPress, { 700, 350 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&free, QEvent::MouseMove, { 2700, 350 }, Qt::NoButton, Qt::LeftButton);
    // Without the flag, a 2000-pixel step moves the dialog all the way, from 650 to 2650, far
    // outside its parent.
    EXPECT_EQ(free.pos(), QPoint(2650, 300));
}
