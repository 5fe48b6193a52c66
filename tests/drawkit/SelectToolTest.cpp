/*
 * Drives the selection and rotation tools through the fixture's scene and view with synthetic
 * pointer events. It then checks item positions, sizes and rotations, and the announcements the
 * fixture records in moved, resized, controlled and rotated. Tool state lives in static DrawTool
 * members (dragAction, pressPos, currentShape), so tests read them right after a press to see
 * which kind of drag was chosen. Resize, control and rotation tests move onto a handle before
 * pressing it. A table test checks RotationTool::turnedRotation on its own.
 */
#include "DrawSceneFixture.h"

#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/tools/RotationTool.h"

#include <QGraphicsPathItem>
#include <QtMath>

namespace {

// Adds helpers for placing rectangles and for finding the temporary outline item that a drag puts
// on the scene.
class SelectToolTest : public DrawSceneFixture {
protected:
    // A 100 x 60 rectangle centred on scene (centre), re-centred as after drawing.
    GraphicsRectItem* addRect(const QPointF& centre, bool round = false)
    {
        // Local geometry spans -50..50 by -30..30, so after setPos the scene corners are the
        // centre ± (50, 30). A centre of (100,100) gives 50,70 to 150,130, the numbers the handle
        // tests rely on.
        auto* rect = new GraphicsRectItem(QRect(-50, -30, 100, 60), round);
        scene.addItem(rect);
        rect->setPos(centre);
        rect->recenterGeometry();
        return rect;
    }
    // Finds the drag outline as the first path item on the scene that toShape does not accept, so
    // path-based shapes are skipped. It returns nullptr when no outline is showing.
    QGraphicsPathItem* outline() const
    {
        for (QGraphicsItem* item : scene.items()) {
            if (auto* path = dynamic_cast<QGraphicsPathItem*>(item); path && !toShape(item))
                return path;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(SelectToolTest, DraggingOneShapeMovesItsOutlineThenTheShape)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    // A press on an unselected shape's body selects it and chooses a move.
    press({ 100, 100 });
    EXPECT_TRUE(rect->isSelected());
    EXPECT_EQ(DrawTool::dragAction, DragMove);
    move({ 130, 110 });
    move({ 140, 120 });
    EXPECT_EQ(rect->pos(), QPointF(100, 100)) << "the shape waits";
    ASSERT_TRUE(outline());
    EXPECT_EQ(outline()->pos(), QPointF(140, 120));
    // Nothing is announced while only the outline moves.
    EXPECT_TRUE(moved.empty());
    release({ 140, 120 });
    EXPECT_EQ(rect->pos(), QPointF(140, 120));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].item, rect);
    // The offset is release minus press: (140,120) - (100,100).
    EXPECT_EQ(moved[0].offset, QPointF(40, 20));
    EXPECT_EQ(outline(), nullptr);
    EXPECT_EQ(DrawTool::dragAction, DragIdle);
}

TEST_F(SelectToolTest, DraggingTwoShapesMovesBothWithOneSignal)
{
    GraphicsRectItem* left = addRect({ 100, 100 });
    GraphicsRectItem* right = addRect({ 250, 100 });
    left->setSelected(true);
    right->setSelected(true);
    // With two shapes selected, the shapes themselves follow each move rather than an outline.
    press({ 100, 100 });
    move({ 110, 130 });
    EXPECT_EQ(left->pos(), QPointF(110, 130)) << "both follow the pointer";
    EXPECT_EQ(right->pos(), QPointF(260, 130));
    move({ 120, 140 });
    release({ 120, 140 });
    EXPECT_EQ(right->pos(), QPointF(270, 140));
    ASSERT_EQ(moved.size(), 1u);
    // A move of several shapes is announced once, with no single item and the whole offset
    // (120,140) - (100,100) = (20,40).
    EXPECT_EQ(moved[0].item, nullptr);
    EXPECT_EQ(moved[0].offset, QPointF(20, 40));
}

TEST_F(SelectToolTest, ClickOnEmptySpaceDrawsARubberBand)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    rect->setSelected(true);
    // A press away from any item clears the selection and hands the drag to the view's rubber
    // band, which the release switches off again.
    press({ 300, 300 });
    EXPECT_FALSE(rect->isSelected());
    EXPECT_EQ(view.dragMode(), QGraphicsView::RubberBandDrag);
    release({ 300, 300 });
    EXPECT_EQ(view.dragMode(), QGraphicsView::NoDrag);
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(resized.empty());
}

TEST_F(SelectToolTest, ResizeAnnouncesTheScaleFromThePressOnEveryMove)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    rect->setSelected(true);
    // Handle 5 at (150, 130); the fixed handle 1 at (50, 70). The pointer comes over the handle first.
    move({ 150, 130 });
    press({ 150, 130 });
    EXPECT_EQ(DrawTool::dragAction, DragResize);
    // Measured from the fixed corner (50,70), the point (200,160) spans 150 by 90 against 100 by
    // 60, giving 1.5. The point (250,190) spans 200 by 120, giving 2.
    move({ 200, 160 });
    move({ 250, 190 });
    ASSERT_EQ(resized.size(), 2u);
    EXPECT_EQ(resized[0].handle, 5);
    EXPECT_EQ(resized[0].scale, QPointF(1.5, 1.5));
    EXPECT_EQ(resized[1].scale, QPointF(2, 2)) << "measured from the press, not the last move";
    release({ 250, 190 });
    const QRectF onScene = rect->mapRectToScene(rect->rect());
    // The release applies the last scale: 100 x 60 doubled to 200 x 120 from the fixed corner.
    EXPECT_EQ(onScene, QRectF(50, 70, 200, 120));
    EXPECT_EQ(rect->rect().center(), QPointF()) << "re-centred at the release";
}

TEST_F(SelectToolTest, EdgeHandleAndPointerLevelWithTheFixedPoint)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    rect->setSelected(true);
    // Handle 4 at (150, 100), level with the fixed handle 8: y gives no factor, and x is not its business.
    move({ 150, 100 });
    press({ 150, 100 });
    // (200,100) lies 150 from the fixed x of 50, against the original 100, so x scales by 1.5
    // while y stays 1.
    move({ 200, 100 });
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].scale, QPointF(1.5, 1));
    move({ 50, 100 });
    EXPECT_EQ(resized.size(), 1u) << "a pointer on the fixed point gives a zero width: the step is skipped";
    release({ 50, 100 });
    // The skipped step leaves the last accepted scale in force, so the width ends at 150.
    EXPECT_EQ(rect->mapRectToScene(rect->rect()), QRectF(50, 70, 150, 60));
}

TEST_F(SelectToolTest, PressAndReleaseOnAHandleChangesNothing)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    rect->setSelected(true);
    const QRectF before = rect->mapRectToScene(rect->rect());
    move({ 150, 130 });
    // A click on a handle without movement announces neither a resize nor a move.
    click({ 150, 130 });
    EXPECT_EQ(rect->mapRectToScene(rect->rect()), before);
    EXPECT_TRUE(resized.empty());
    EXPECT_TRUE(moved.empty());
}

TEST_F(SelectToolTest, ControlDragAnnouncesWhereTheHandleStarted)
{
    GraphicsRectItem* rect = addRect({ 100, 100 }, true);
    rect->setSelected(true);
    // Handle 9 sits at (150, 90); the press lands 2 units off it.
    const QPointF handle9 = rect->mapToScene(rect->handlePos(9));
    EXPECT_EQ(handle9, QPointF(150, 90));
    move({ 151, 92 });
    press({ 151, 92 });
    EXPECT_EQ(DrawTool::dragAction, DragPointEdit);
    move({ 150, 100 });
    ASSERT_EQ(controlled.size(), 1u);
    EXPECT_EQ(controlled[0].handle, 9);
    EXPECT_EQ(controlled[0].newPos, QPointF(150, 100));
    // startPos is the handle's position before the drag, not the press point (151,92).
    EXPECT_EQ(controlled[0].startPos, handle9);
    // 0.5 matches the new y of 100 lying halfway between the top at 70 and the bottom at 130.
    EXPECT_NEAR(rect->ratioY(), 0.5, 1e-6);
    release({ 150, 100 });
}

TEST_F(SelectToolTest, TextHandlesChangeNothing)
{
    auto* text = new GraphicsTextItem("1层");
    scene.addItem(text);
    text->setPos(100, 100);
    text->setSelected(true);
    const QRectF bounds = text->sceneBoundingRect();
    const QPointF corner = text->mapToScene(text->handlePos(5));
    move(corner);
    // The drag starts on the text item's handle 5, and the text keeps both its bounds and its
    // place.
    drag(corner, corner + QPointF(40, 40));
    EXPECT_EQ(text->sceneBoundingRect(), bounds);
    EXPECT_EQ(text->pos(), QPointF(100, 100));
}

TEST_F(SelectToolTest, LinePickedBeforeOtherShapes)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    auto* line = new GraphicsLineItem();
    scene.addItem(line);
    line->appendVertex({ 250, 250 });
    line->appendVertex({ 350, 300 });
    rect->setSelected(true);
    line->setSelected(true);
    // A press on the rectangle's handle 5 tests the line's handles: it starts a move of both.
    press({ 148, 128 });
    EXPECT_EQ(DrawTool::dragAction, DragMove);
    move({ 158, 138 });
    release({ 158, 138 });
    EXPECT_EQ(rect->pos(), QPointF(110, 110));
    // Both selected shapes move by the pointer's (10,10). No resize is announced, even though the
    // press fell 2 units from the rectangle's handle.
    EXPECT_EQ(line->pos(), QPointF(10, 10));
    EXPECT_TRUE(resized.empty());
}

TEST_F(SelectToolTest, MiddleButtonOnlyRecordsPositions)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    // A middle press stores pressPos but neither selects anything nor starts a drag.
    press({ 100, 100 }, Qt::MiddleButton);
    EXPECT_EQ(DrawTool::pressPos, QPointF(100, 100));
    EXPECT_FALSE(rect->isSelected());
    EXPECT_EQ(DrawTool::dragAction, DragIdle);
}

TEST(RotationTool, WholeDegreesWithinOneTurn)
{
    struct Case {
        double rotation;
        double pressAngle;
        double angle;
        double expected;
    };
    // The expected values add the pointer's turn since the press to the rotation, cut to whole
    // degrees toward zero and bring the result back within one turn. For example, 0 + (-0.9 - 10)
    // gives -10 and 350 + 15 gives 5, yet 355 + 5 and 300 + (30.5 + 30) keep 360.
    const Case cases[] = {
        { 0, 0, 10.9, 10 },
        { 0, 10, -0.9, -10 },
        { 350, 0, 15, 5 },
        { 355, 0, 5, 360 },
        { -350, 0, -15, -5 },
        { 0, 0, 0.99, 0 },
        { 300, -30, 30.5, 360 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotationTool::turnedRotation(c.rotation, c.pressAngle, c.angle), c.expected) << c.rotation;
}

TEST_F(SelectToolTest, RotationDragAndMiss)
{
    GraphicsRectItem* rect = addRect({ 200, 200 });
    rect->setSelected(true);
    // Code 1 picks the rotation tool.
    DrawTool::currentShape = 1;
    // Handle 4 at (250, 200), straight right of the centre; turn the pointer 30.5 degrees.
    move({ 250, 200 });
    press({ 250, 200 });
    EXPECT_EQ(DrawTool::dragAction, DragRotate);
    const double turn = qDegreesToRadians(30.5);
    const QPointF to(200 + 50 * std::cos(turn), 200 + 50 * std::sin(turn));
    move(to);
    ASSERT_TRUE(outline());
    // The 30.5 degrees of pointer turn are cut to whole degrees.
    EXPECT_EQ(outline()->rotation(), 30);
    EXPECT_EQ(rect->rotation(), 0) << "only the outline turns during the drag";
    release(to);
    EXPECT_EQ(rect->rotation(), 30);
    ASSERT_EQ(rotated.size(), 1u);
    // The announcement carries the angle from before the turn.
    EXPECT_EQ(rotated[0].oldAngle, 0);
    EXPECT_EQ(outline(), nullptr);

    // A press on no handle falls back to selection.
    DrawTool::currentShape = 1;
    // The press hits the rectangle's centre rather than a handle, so the tool goes back to
    // selection and that same press begins a move.
    press({ 200, 200 });
    EXPECT_EQ(DrawTool::currentShape, 0);
    EXPECT_EQ(DrawTool::dragAction, DragMove);
    release({ 200, 200 });
}
