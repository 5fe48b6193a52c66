// The kit's translucent windows where no compositor blends them. The offscreen
// platform always blends, so the answer is forced here.
#include "uikit/DlgModalBase.h"
#include "uikit/VnFramelessDialog.h"
#include "uikit/VnMessageBox.h"
#include "uikit/VnTip.h"
#include "uikit/WgtLoading.h"
#include "uikit/WindowCompositing.h"
#include "uikit/ZRToastDlg.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QLayout>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Without a compositor while it lives.
struct NoCompositor {
    // force(false) makes blended() report false; nullopt hands the answer back to the window
    // system, so the fixture leaves no override behind.
    NoCompositor() { WindowCompositing::force(false); }
    ~NoCompositor() { WindowCompositing::force(std::nullopt); }
};

QColor pixelAt(QWidget& widget, const QPoint& point)
{
    // Renders the widget into a pixmap and reads one pixel of it.
    return widget.grab().toImage().pixelColor(point);
}

} // namespace

TEST(UncompositedFrames, TheAnswerFollowsTheWindowSystemUnlessForced)
{
    WindowCompositing::force(std::nullopt);
    EXPECT_TRUE(WindowCompositing::blended());
    QSignalSpy changes(&WindowCompositing::instance(), &WindowCompositing::blendingChanged);
    WindowCompositing::force(false);
    // Forcing the same answer twice counts as only one change.
    WindowCompositing::force(false);
    EXPECT_FALSE(WindowCompositing::blended());
    WindowCompositing::force(std::nullopt);
    EXPECT_TRUE(WindowCompositing::blended());
    // There are two changes: to false, then back to true when the force ends.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_FALSE(changes.at(0).at(0).toBool());
    EXPECT_TRUE(changes.at(1).at(0).toBool());
}

TEST(UncompositedFrames, DialogFrameTradesItsShadowForABorderAndBack)
{
    VnFramelessDialog<VnMessageBox> dialog;
    dialog.show();
    QApplication::processEvents();
    const QRect content = dialog.content()->geometry();
    // The content stands 20 pixels inside the frame on every side.
    ASSERT_EQ(content, QRect(20, 20, 420, 200));
    {
        NoCompositor bare;
        QApplication::processEvents();
        EXPECT_EQ(dialog.content()->geometry(), content);
        // The window is masked to the content grown by one pixel, and that pixel holds the grey
        // 0xDD border.
        EXPECT_EQ(dialog.mask(), QRegion(content.adjusted(-1, -1, 1, 1)));
        EXPECT_FALSE(dialog.content()->graphicsEffect()->isEnabled());
        EXPECT_EQ(pixelAt(dialog, { 19, 19 }), QColor(0xDD, 0xDD, 0xDD));
        // Behind the content's rounded corner.
        EXPECT_EQ(pixelAt(dialog, { 20, 20 }), QColor(0xFF, 0xFF, 0xFF));
    }
    // The return to blending is applied through the event loop before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.mask().isEmpty());
    EXPECT_TRUE(dialog.content()->graphicsEffect()->isEnabled());
    // Blended again, the shadow at (19, 19) is translucent.
    EXPECT_LT(pixelAt(dialog, { 19, 19 }).alpha(), 255);
}

TEST(UncompositedFrames, MaskDimsACopyOfItsOwner)
{
    QWidget owner;
    QPalette colours = owner.palette();
    colours.setColor(QPalette::Window, QColor(200, 100, 50));
    owner.setPalette(colours);
    owner.setAutoFillBackground(true);
    owner.resize(600, 400);
    NoCompositor bare;
    // The mask is shown over its owner while no compositor blends it.
    DlgModalBase<WgtLoading> mask(&owner);
    mask.show();
    QApplication::processEvents();
    const QColor shown = pixelAt(mask, { 5, 5 });
    EXPECT_EQ(shown.alpha(), 255);
    // Black at 122 of 255 over the owner.
    EXPECT_NEAR(shown.red(), 200 * 133 / 255, 2);
    EXPECT_NEAR(shown.green(), 100 * 133 / 255, 2);
    EXPECT_NEAR(shown.blue(), 50 * 133 / 255, 2);
}

TEST(UncompositedFrames, SmallNoticesStandOnAnOpaqueGround)
{
    NoCompositor bare;
    struct Case {
        const char* name;
        // Each case owns its window, so all three are destroyed when the test ends.
        std::unique_ptr<QWidget> window;
        QColor ground;
    };
    Case cases[] = {
        { "tip", std::make_unique<VnTip>(VnTip::Success, QStringLiteral("保存成功"), 1500), QColor(0x3D, 0x3B, 0x3D) },
        { "loading", std::make_unique<WgtLoading>(nullptr), QColor(30, 30, 30) },
        { "toast", std::make_unique<ZRToastDlg>(nullptr), QColor(0x86, 0x89, 0x99) },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        QApplication::processEvents();
        // The corner of the rounded face; the toast's lies in a margin, which is cut away.
        const QMargins margins = c.window->layout()->contentsMargins();
        EXPECT_EQ(pixelAt(*c.window, QPoint(margins.left(), margins.top())), c.ground);
    }
}
