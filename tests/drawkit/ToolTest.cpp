/*
 * Exercises the drawing tools chosen by the static DrawTool::currentShape code. It covers the
 * mapping from code to tool and the creation of polygons, curves, lines, rectangles, ellipses and
 * text from synthetic pointer events. It also covers the dropping of shapes with too few points,
 * ending a shape from outside the tool, and cursor setting. The fixture records new shapes in
 * added, and tests check that finishing or abandoning a shape returns currentShape to 0, the
 * selection code. Multi-point shapes grow by left clicks with a trailing vertex that follows the
 * pointer, and a right press ends them.
 */
#include "DrawSceneFixture.h"

#include "drawkit/shapes/GraphicsBezier.h"
#include "drawkit/shapes/GraphicsEllipseItem.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/tools/PolygonTool.h"
#include "drawkit/tools/RectTool.h"
#include "drawkit/tools/RotationTool.h"
#include "drawkit/tools/SelectTool.h"
#include "drawkit/tools/TextTool.h"

#include <typeinfo>

using ToolTest = DrawSceneFixture;

namespace {

// Counts only the items toShape accepts, so handles and plain Qt items are left out.
int shapesOnScene(const QGraphicsScene& scene)
{
    int count = 0;
    for (QGraphicsItem* item : scene.items())
        count += toShape(item) != nullptr;
    return count;
}

} // namespace

// Each listed code maps to a tool of the listed class that reports that same code back. Gaps such
// as 9 and codes out of range give nullptr.
TEST(DrawTool, ToolForShape)
{
    struct Case {
        int shape;
        const std::type_info& tool;
    };
    const Case cases[] = {
        { 0, typeid(SelectTool) },
        { 1, typeid(RotationTool) },
        { 2, typeid(PolygonTool) },
        { 3, typeid(RectTool) },
        { 4, typeid(RectTool) },
        { 5, typeid(RectTool) },
        { 6, typeid(PolygonTool) },
        { 7, typeid(PolygonTool) },
        { 8, typeid(PolygonTool) },
        { 10, typeid(TextTool) },
    };
    for (const Case& c : cases) {
        DrawTool* tool = DrawTool::toolForShape(c.shape);
        ASSERT_TRUE(tool) << c.shape;
        EXPECT_EQ(typeid(*tool), c.tool) << c.shape;
        EXPECT_EQ(tool->shape(), c.shape);
    }
    for (int none : { 9, 11, -1 })
        EXPECT_EQ(DrawTool::toolForShape(none), nullptr) << none;
    // The list holds one entry per mapped code, ten in all, starting with the selection tool and
    // ending with the rotation tool.
    EXPECT_EQ(DrawTool::toolList().size(), 10);
    EXPECT_EQ(DrawTool::toolList().first(), DrawTool::toolForShape(0));
    EXPECT_EQ(DrawTool::toolList().last(), DrawTool::toolForShape(1));
}

TEST_F(ToolTest, PressAndReleaseInPlaceReturnsToSelection)
{
    // A click without movement under codes 1, 3 and 10 ends with the selection code.
    for (int shape : { 1, 3, 10 }) {
        DrawTool::currentShape = shape;
        click({ 50, 50 });
        EXPECT_EQ(DrawTool::currentShape, 0) << shape;
    }
}

TEST_F(ToolTest, PolygonFromFivePressesAndARightPress)
{
    DrawTool::currentShape = 7;
    const QPointF corners[] = { { 100, 100 }, { 200, 100 }, { 250, 180 }, { 150, 250 }, { 80, 200 } };
    for (const QPointF& corner : corners) {
        move(corner);
        click(corner);
        // Clicks only extend the shape, and nothing is announced until it ends.
        EXPECT_TRUE(added.empty());
    }
    move({ 60, 150 });
    press({ 60, 150 }, Qt::RightButton);
    ASSERT_EQ(added.size(), 1u);
    auto* area = dynamic_cast<GraphicsPolygonItem*>(added.front());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->areaFlag(), 0);
    // Five clicked corners plus the pointer's vertex at (60,150) make six points.
    EXPECT_EQ(area->scenePoints().size(), 6) << "the point at the pointer stays";
    EXPECT_EQ(area->scenePoints().first(), QPointF(100, 100));
    EXPECT_EQ(area->scenePoints().last(), QPointF(60, 150));
    EXPECT_EQ(DrawTool::currentShape, 0);
    // A finished area is registered with the scene's detection areas.
    EXPECT_EQ(scene.detectionAreas(), QList<GraphicsPolygonItem*>({ area }));
    release({ 60, 150 }, Qt::RightButton);
    // The right release after the shape has ended adds nothing.
    EXPECT_EQ(added.size(), 1u);
}

TEST_F(ToolTest, TheSixthPressEndsAPolygon)
{
    DrawTool::currentShape = 7;
    DrawTool::areaType = 2;
    for (int i = 0; i < 6; ++i) {
        // These are zigzag points: x alternates between 100 and 140 while y rises by 30, so i = 5
        // gives (140,250). The sixth click ends the area without a right press.
        const QPointF at(100 + 40 * (i % 2), 100 + 30 * i);
        move(at);
        click(at);
        EXPECT_EQ(added.size(), i < 5 ? 0u : 1u) << i;
    }
    auto* area = dynamic_cast<GraphicsPolygonItem*>(added.front());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->points().size(), 6) << "the seventh point never moved and is dropped";
    EXPECT_EQ(area->areaFlag(), 1) << "any area type but 0 draws a shielding area";
    EXPECT_EQ(DrawTool::currentShape, 0);
}

TEST_F(ToolTest, NewestVertexFollowsThePointerWithoutAButton)
{
    DrawTool::currentShape = 7;
    click({ 100, 100 });
    move({ 180, 140 });
    // The shape in progress is the selected item, so it can be found before it is finished.
    auto* area = dynamic_cast<GraphicsPolygonItem*>(scene.selectedItems().value(0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->scenePoints().last(), QPointF(180, 140));
    EXPECT_TRUE(added.empty()) << "following the pointer announces nothing";
}

TEST_F(ToolTest, DegenerateShapesAreDropped)
{
    struct Case {
        const char* what;
        int shape;
        std::vector<QPointF> clicks;
        QPointF end;
    };
    // Each case ends with the pointer's vertex as the last point. In the two-point case it sits on
    // the second click, and for the curve it lies one unit from the single click.
    const Case cases[] = {
        { "line clicked without a drag", 2, {}, { 50, 50 } },
        { "area ended after one press", 7, { { 50, 50 } }, { 90, 70 } },
        { "area of two points", 7, { { 50, 50 }, { 120, 50 } }, { 120, 50 } },
        { "curve of one point", 6, { { 50, 50 } }, { 51, 50 } },
    };
    for (const Case& c : cases) {
        DrawTool::currentShape = c.shape;
        for (const QPointF& at : c.clicks) {
            move(at);
            click(at);
        }
        move(c.end);
        // A line is ended by the left release, and the other shapes by a right click.
        if (c.shape == 2)
            click(c.end);
        else
            click(c.end, Qt::RightButton);
        EXPECT_TRUE(added.empty()) << c.what;
        // Dropped shapes are taken off the scene, not merely left unannounced.
        EXPECT_EQ(shapesOnScene(scene), 0) << c.what;
        EXPECT_EQ(DrawTool::currentShape, 0) << c.what;
    }
}

TEST_F(ToolTest, RightPressWithNothingInProgressDoesNothing)
{
    DrawTool::currentShape = 7;
    // A right press with no shape started neither ends the tool nor creates anything.
    press({ 30, 30 }, Qt::RightButton);
    EXPECT_EQ(DrawTool::currentShape, 7);
    EXPECT_EQ(shapesOnScene(scene), 0);
    EXPECT_TRUE(added.empty());
}

TEST_F(ToolTest, LineFromOneDrag)
{
    DrawTool::currentShape = 2;
    drag({ 40, 60 }, { 300, 220 });
    ASSERT_EQ(added.size(), 1u);
    auto* line = dynamic_cast<GraphicsLineItem*>(added.front());
    ASSERT_TRUE(line);
    // The line holds only its press and release points.
    EXPECT_EQ(line->scenePoints(), QPolygonF(QVector<QPointF>({ { 40, 60 }, { 300, 220 } })));
    EXPECT_EQ(scene.detectionLines(), QList<GraphicsLineItem*>({ line }));
    EXPECT_EQ(DrawTool::currentShape, 0);
}

TEST_F(ToolTest, ShapeTakenOffTheSceneMidwayIsForgotten)
{
    DrawTool::currentShape = 7;
    click({ 100, 100 });
    auto* abandoned = scene.selectedItems().value(0);
    ASSERT_TRUE(abandoned);
    // The shape in progress is removed and deleted outside the tool.
    scene.removeItem(abandoned);
    delete abandoned;
    for (const QPointF& at : { QPointF(150, 100), QPointF(200, 100), QPointF(200, 160) }) {
        move(at);
        click(at);
    }
    press({ 200, 160 }, Qt::RightButton);
    ASSERT_EQ(added.size(), 1u);
    // Only the three clicks made after the deletion end up in the new area.
    EXPECT_EQ(dynamic_cast<GraphicsPolygonItem*>(added.front())->points().size(), 3)
        << "a new shape from the next press";
}

TEST_F(ToolTest, AShapeEndedInProgressKeepsOnlyItsClickedVertices)
{
    // This second scene has no view, and it shows that endShapeInProgress only ends a shape
    // belonging to the scene it is given.
    DrawScene other { QPixmap() };
    DrawTool::endShapeInProgress(&scene);
    EXPECT_TRUE(added.empty()) << "nothing in progress";

    const QPolygonF clicked({ { 100, 100 }, { 200, 100 }, { 200, 180 } });
    DrawTool::currentShape = 7;
    for (const QPointF& at : clicked) {
        move(at);
        click(at);
    }
    move({ 120, 190 });
    DrawTool::endShapeInProgress(&other);
    EXPECT_TRUE(added.empty()) << "a shape of another scene is left to it";
    DrawTool::endShapeInProgress(&scene);
    ASSERT_EQ(added.size(), 1u);
    // Ending from outside keeps the three clicks and drops the vertex that had followed the
    // pointer to (120,190).
    EXPECT_EQ(dynamic_cast<GraphicsPolygonItem*>(added.front())->scenePoints(), clicked)
        << "no vertex where the pointer was";
    EXPECT_EQ(DrawTool::currentShape, 0);

    // Fewer than the shape needs once the pointer's vertex is gone: dropped.
    struct Case {
        const char* what;
        int shape;
        QList<QPointF> clicks;
    };
    const Case drops[] = {
        { "area of one click", 7, { { 50, 50 } } },
        { "area of two clicks", 7, { { 50, 50 }, { 150, 50 } } },
        { "polyline of one click", 8, { { 50, 50 } } },
    };
    // Each dropped case leaves the earlier finished area as the only announced shape and the only
    // shape on the scene.
    for (const Case& c : drops) {
        DrawTool::currentShape = c.shape;
        for (const QPointF& at : c.clicks) {
            move(at);
            click(at);
        }
        move({ 300, 300 });
        DrawTool::endShapeInProgress(&scene);
        EXPECT_EQ(added.size(), 1u) << c.what;
        EXPECT_EQ(shapesOnScene(scene), 1) << c.what << " leaves the scene";
        EXPECT_EQ(DrawTool::currentShape, 0) << c.what;
    }
}

TEST_F(ToolTest, CurveAndPolylineCodes)
{
    // The same four clicks and right press under codes 6 and 8 each give one GraphicsBezier.
    for (int shape : { 6, 8 }) {
        DrawTool::currentShape = shape;
        for (const QPointF& at : { QPointF(50, 50), QPointF(100, 20), QPointF(150, 80), QPointF(200, 50) }) {
            move(at);
            click(at);
        }
        press({ 250, 60 }, Qt::RightButton);
    }
    ASSERT_EQ(added.size(), 2u);
    auto* curve = dynamic_cast<GraphicsBezier*>(added[0]);
    auto* polyline = dynamic_cast<GraphicsBezier*>(added[1]);
    ASSERT_TRUE(curve && polyline);
    // Code 6 gives a Bezier curve and code 8 a polyline.
    EXPECT_TRUE(curve->isBezier());
    EXPECT_FALSE(polyline->isBezier());
}

TEST_F(ToolTest, RectangleFromADragAnnouncedOnce)
{
    DrawTool::currentShape = 3;
    drag({ 50, 40 }, { 250, 140 });
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(resized.empty()) << "stretches while drawing are part of the new shape";
    auto* rect = dynamic_cast<GraphicsRectItem*>(added.front());
    ASSERT_TRUE(rect);
    const QRectF onScene = rect->mapRectToScene(rect->rect());
    // Left and top come out one unit inside the press point (50,40), while right and bottom match
    // the release point (250,140).
    EXPECT_NEAR(onScene.left(), 51, 1e-6);
    EXPECT_NEAR(onScene.top(), 41, 1e-6);
    EXPECT_NEAR(onScene.right(), 250, 1e-6);
    EXPECT_NEAR(onScene.bottom(), 140, 1e-6);
    EXPECT_EQ(DrawTool::currentShape, 0);

    // Codes 4 and 5 give a rounded rectangle and an ellipse from the same kind of drag.
    for (int shape : { 4, 5 }) {
        DrawTool::currentShape = shape;
        drag({ 60, 200 }, { 160, 260 });
    }
    ASSERT_EQ(added.size(), 3u);
    EXPECT_TRUE(dynamic_cast<GraphicsRectItem*>(added[1])->isRound());
    EXPECT_TRUE(dynamic_cast<GraphicsEllipseItem*>(added[2]));
}

TEST_F(ToolTest, RectangleClickWithoutDragIsDropped)
{
    DrawTool::currentShape = 3;
    press({ 80, 80 }, Qt::RightButton);
    EXPECT_EQ(shapesOnScene(scene), 0) << "a right press does nothing at all";
    release({ 80, 80 }, Qt::RightButton);
    // The code is set again so that the left click runs under the rectangle tool whatever the
    // right release did.
    DrawTool::currentShape = 3;
    click({ 80, 80 });
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(resized.empty());
    EXPECT_EQ(shapesOnScene(scene), 0);
    EXPECT_EQ(DrawTool::currentShape, 0);
}

TEST_F(ToolTest, TextPlacedByAClick)
{
    DrawTool::currentShape = 10;
    // One click places a text item at the click point with a fixed default text, then returns to
    // selection.
    click({ 120, 90 });
    ASSERT_EQ(added.size(), 1u);
    auto* text = dynamic_cast<GraphicsTextItem*>(added.front());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Telvanacorp");
    EXPECT_EQ(text->pos(), QPointF(120, 90));
    EXPECT_EQ(DrawTool::currentShape, 0);
}

TEST_F(ToolTest, CursorsOnTheAttachedView)
{
    DrawTool::currentShape = 7;
    move({ 10, 10 });
    // A move under the polygon code sets a cross cursor on the fixture's view.
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(RotationTool::cursor().pixmap().isNull()) << "the rotation cursor has its picture";
    DrawScene detached { QPixmap() };
    // setViewCursor on a scene with no view leaves the fixture's view cursor as it was.
    DrawTool::setViewCursor(&detached, Qt::OpenHandCursor);
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
}
