/*
 * Checks DrawView's rulers, wheel zoom, pointer reporting and file state on a real, shown view.
 * ViewFixture builds a 400 by 400 scene in a 300 by 300 view scrolled to the top-left corner, and
 * the tests read ruler ranges, geometry and painted pixels from it. The wheel helper sends wheel
 * events straight to the viewport; the pointer test sends a mouse move the same way.
 */
#include "drawkit/scene/DrawScene.h"
#include "drawkit/view/DrawView.h"
#include "drawkit/view/QtCornerBox.h"
#include "drawkit/view/QtRuleBar.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A 400 x 400 scene in a 300 x 300 view scrolled to its top-left corner.
struct ViewFixture {
    // The scene is given a null pixmap.
    DrawScene scene { QPixmap() };
    DrawView* view;

    ViewFixture()
    {
        scene.setSceneRect(0, 0, 400, 400);
        view = new DrawView(&scene);
        scene.attachView(view);
        // The fixture's destructor deletes the view, so closing it must not delete it too.
        view->setAttribute(Qt::WA_DeleteOnClose, false);
        view->setFixedSize(300, 300);
        // As its host sets it: Qt then tracks the pointer without a button held.
        view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        view->show();
        // Scrolling to the minimum fixes where the scene's corner maps into the viewport, so ruler
        // ranges can be predicted.
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    }
    ~ViewFixture() { delete view; }

    void wheel(const QPoint& angle)
    {
        // Every event is at viewport point (100, 100) with no modifiers, so only the angle delta
        // differs from one step to the next.
        QWheelEvent event(QPointF(100, 100), view->mapToGlobal(QPoint(100, 100)), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
};

} // namespace

TEST(QtRuleBar, Labels)
{
    struct Case {
        double value;
        const char* text;
    };
    // The table expects "k" for multiples of a thousand from 2000 up in size, and plain numbers
    // otherwise: 1000 stays "1000", 12000.7 gives "12k", and 1999.9 shows as "1999" with its
    // fraction dropped.
    const Case cases[] = { { 3000, "3k" }, { 2500, "2500" }, { -2000, "-2k" }, { 1000, "1000" }, { 2000, "2k" },
        { 0, "0" }, { -250, "-250" }, { 12000.7, "12k" }, { 1999.9, "1999" } };
    for (const Case& c : cases)
        EXPECT_EQ(QtRuleBar::labelText(c.value), c.text) << c.value;
}

TEST(DrawView, RulerGeometry)
{
    ViewFixture fixture;
    // Both rulers are 16 pixels thick and run the rest of the 300-pixel side past the 16-pixel
    // corner box.
    EXPECT_EQ(fixture.view->horizontalRuler()->geometry(), QRect(16, 0, 283, 16));
    EXPECT_EQ(fixture.view->verticalRuler()->geometry(), QRect(0, 16, 16, 283));
    EXPECT_EQ(fixture.view->cornerBox()->geometry(), QRect(0, 0, 16, 16));
    const int frame = fixture.view->frameWidth();
    EXPECT_EQ(fixture.view->viewport()->geometry().topLeft(), QPoint(15 + frame, 15 + frame)) << "room for the rulers";
}

TEST(DrawView, RulersShowSceneCoordinatesAsTheyAre)
{
    ViewFixture fixture;
    const QtRuleBar* across = fixture.view->horizontalRuler();
    const QtRuleBar* down = fixture.view->verticalRuler();
    // The rulers start where the viewport does: the scene's corner is at its own distance in.
    const QPoint corner = fixture.view->mapFromScene(QPointF(0, 0));
    // A ruler's range starts at the scene coordinate of the viewport's left or top edge, which is
    // the negated view position of the scene origin.
    EXPECT_DOUBLE_EQ(across->rangeStart(), -corner.x());
    EXPECT_DOUBLE_EQ(down->rangeStart(), -corner.y());
    EXPECT_GT(down->rangeEnd(), down->rangeStart()) << "scene y grows downward on the ruler too";
    // At scale 1 each ruler spans 300 − 16 = 284 scene units.
    EXPECT_DOUBLE_EQ(down->rangeEnd() - down->rangeStart(), 300 - 16);
    EXPECT_DOUBLE_EQ(across->rangeEnd() - across->rangeStart(), 300 - 16);

    // Grown past the scene, the view centres it without scrolling: the rulers follow all the same.
    fixture.view->setFixedSize(500, 500);
    const QPoint centred = fixture.view->mapFromScene(QPointF(0, 0));
    EXPECT_GT(centred.x(), 0);
    EXPECT_DOUBLE_EQ(across->rangeStart(), -centred.x());
    EXPECT_DOUBLE_EQ(down->rangeStart(), -centred.y());
}

TEST(DrawView, WheelZoomsByStepsOnlyWhenTurnedVertically)
{
    ViewFixture fixture;
    const double span = fixture.view->horizontalRuler()->rangeEnd() - fixture.view->horizontalRuler()->rangeStart();
    struct Step {
        QPoint angle;
        double scale;
    };
    // Each vertical notch of 120 multiplies or divides the scale by 1.2, for example 1.2 × 1.2 =
    // 1.44 and 1 / 1.2 ≈ 0.8333. A zero turn or a horizontal turn leaves the scale as it was.
    const Step steps[] = {
        { { 0, 120 }, 1.2 },
        { { 0, 120 }, 1.44 },
        { { 0, -120 }, 1.2 },
        { { 0, 0 }, 1.2 },
        { { 120, 0 }, 1.2 }, // a horizontal turn only scrolls
        { { 0, -120 }, 1.0 },
        { { 0, -120 }, 0.8333333333333334 },
    };
    for (const Step& step : steps) {
        fixture.wheel(step.angle);
        EXPECT_NEAR(fixture.view->transform().m11(), step.scale, 1e-9) << step.angle.x() << "," << step.angle.y();
        EXPECT_NEAR(fixture.view->transform().m22(), step.scale, 1e-9);
        const QtRuleBar* across = fixture.view->horizontalRuler();
        // The ruler's span shrinks by the same factor, 284 / scale.
        EXPECT_NEAR(across->rangeEnd() - across->rangeStart(), span / step.scale, 1e-6) << "the ruler follows";
    }
}

TEST(DrawView, PointerPositionReachesRulersAndSignal)
{
    ViewFixture fixture;
    QPoint reported;
    QObject::connect(fixture.view, &DrawView::positionChanged, [&reported](int x, int y) { reported = QPoint(x, y); });
    QMouseEvent event(QEvent::MouseMove, QPointF(37, 12), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fixture.view->viewport(), &event);
    EXPECT_EQ(fixture.view->horizontalRuler()->cursorPos().x(), 37);
    EXPECT_EQ(fixture.view->verticalRuler()->cursorPos().y(), 12);
    const QPointF scenePos = fixture.view->mapToScene(QPoint(37, 12));
    // The signal carries the scene position truncated to whole numbers, while the rulers get
    // viewport pixels.
    EXPECT_EQ(reported, QPoint(int(scenePos.x()), int(scenePos.y())));
}

TEST(DrawView, CurrentFileAndModifiedFlag)
{
    ViewFixture fixture;
    EXPECT_TRUE(fixture.view->isUntitled());
    fixture.view->setModified(true);
    EXPECT_TRUE(fixture.view->isModified());
    fixture.view->setCurrentFile(QCoreApplication::applicationFilePath());
    EXPECT_FALSE(fixture.view->isUntitled());
    EXPECT_FALSE(fixture.view->isModified());
    // Setting a file clears the modified flag; the title ends with Qt's "[*]" placeholder for the
    // modified mark.
    EXPECT_EQ(fixture.view->windowTitle(), QCoreApplication::applicationName() + "[*]");
}

TEST(DrawView, RulerPaintsLabelsAndCursorLine)
{
    ViewFixture fixture;
    QtRuleBar* across = fixture.view->horizontalRuler();
    across->setCursorPos(QPoint(37, 12));
    const QImage image = across->grab().toImage();
    int inked = 0;
    // Rows 0 to 14 of x 100 to 199 need more than twenty non-white pixels to show that ticks and
    // labels were painted.
    for (int y = 0; y < 15; ++y) {
        for (int x = 100; x < 200; ++x)
            inked += image.pixelColor(x, y) != QColor(Qt::white);
    }
    EXPECT_GT(inked, 20) << "ticks and labels";
    // The cursor line at x 37 must cover every row checked, with no white pixel in any of them.
    for (int y = 0; y < 15; ++y)
        EXPECT_NE(image.pixelColor(37, y), QColor(Qt::white)) << "cursor line, row " << y;
}
