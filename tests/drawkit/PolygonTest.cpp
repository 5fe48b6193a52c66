/*
 * Tests GraphicsPolygonItem, its subclass GraphicsLineItem and GraphicsBezier. It covers how
 * finishVertices trims the last vertex and refuses shapes with too few points, and how vertex
 * handles are numbered after the eight frame handles and drag their vertex. It also checks that
 * stretches start from the finished vertex list, that recentring keeps scene positions, the
 * on-screen colours of areas and lines, and how a curve path splits vertices into cubic and
 * straight segments.
 */
#include "SceneRender.h"

#include "drawkit/shapes/GraphicsBezier.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/SizeHandleRect.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds an unfinished shape that lives outside any scene and is owned by the returned pointer;
// flag 0 is the area kind that the colour test draws with a green outline.
std::unique_ptr<GraphicsPolygonItem> drawn(bool line, const QVector<QPointF>& vertices)
{
    std::unique_ptr<GraphicsPolygonItem> shape;
    if (line)
        shape = std::make_unique<GraphicsLineItem>();
    else
        shape = std::make_unique<GraphicsPolygonItem>(0);
    for (const QPointF& vertex : vertices)
        shape->appendVertex(vertex);
    return shape;
}

int countElements(const QPainterPath& path, QPainterPath::ElementType type)
{
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).type == type;
    return count;
}

} // namespace

TEST(GraphicsPolygonItem, FinishDropsAnUnmovedLastVertexAndRefusesDegenerateShapes)
{
    struct Case {
        const char* what;
        bool line;
        QVector<QPointF> vertices;
        int kept;
        bool stands;
    };
    // A last vertex one unit right of the one before, or equal to it, is dropped, while one 1.5
    // units right, or one right and one down, is kept. An area stands only with three or more
    // points left and a line only with two; a repeated vertex that is not last still counts.
    const Case cases[] = {
        { "never moved", false, { { 0, 0 }, { 100, 0 }, { 100, 80 }, { 101, 80 } }, 3, true },
        { "moved half a unit", false, { { 0, 0 }, { 100, 0 }, { 100, 80 }, { 101.5, 80 } }, 4, true },
        { "moved down", false, { { 0, 0 }, { 100, 0 }, { 100, 80 }, { 101, 81 } }, 4, true },
        { "equal to the one before", false, { { 0, 0 }, { 100, 0 }, { 100, 80 }, { 100, 80 } }, 3, true },
        { "area ended after one press", false, { { 0, 0 }, { 1, 0 } }, 1, false },
        { "area of two points", false, { { 0, 0 }, { 50, 40 } }, 2, false },
        { "a vertex repeated, three distinct", false, { { 0, 0 }, { 50, 0 }, { 0, 0 }, { 50, 20 } }, 4, true },
        { "area collapsing to two", false, { { 0, 0 }, { 50, 0 }, { 50, 0 } }, 2, false },
        { "line clicked without a drag", true, { { 10, 10 }, { 11, 10 } }, 1, false },
        { "line dragged", true, { { 10, 10 }, { 60, 30 } }, 2, true },
        { "line dragged back", true, { { 10, 10 }, { 10, 10 } }, 1, false },
    };
    for (const Case& c : cases) {
        auto shape = drawn(c.line, c.vertices);
        // The kept vertices, the stretch baseline and the handle numbering are checked whether or
        // not the shape stands.
        EXPECT_EQ(shape->finishVertices({}), c.stands) << c.what;
        EXPECT_EQ(shape->points().size(), c.kept) << c.what;
        EXPECT_EQ(shape->initialPoints(), shape->points()) << c.what;
        // handleCount is 8 frame directions plus one per kept vertex, and the last handle's
        // direction equals it, even for a line that holds only vertex handles.
        EXPECT_EQ(shape->handleCount(), 8 + c.kept) << c.what;
        EXPECT_EQ(shape->handles().back()->direction(), 8 + c.kept) << c.what;
    }
}

TEST(GraphicsPolygonItem, VertexHandlesFollowTheVertices)
{
    QGraphicsScene scene;
    auto* area = new GraphicsPolygonItem(0);
    scene.addItem(area);
    // appendVertex takes scene points: with the area at (5, 5), scene (105, 85) is stored as (100,
    // 80), and the call returns the new vertex count.
    area->setPos(5, 5);
    EXPECT_EQ(area->appendVertex({ 5, 5 }), 1);
    area->appendVertex({ 105, 5 });
    EXPECT_EQ(area->appendVertex({ 105, 85 }), 3);
    EXPECT_EQ(area->points(), QPolygonF({ { 0, 0 }, { 100, 0 }, { 100, 80 } })) << "kept in own coordinates";
    // Eight frame handles plus three vertex handles; the third vertex gets direction 8 + 3 = 11.
    ASSERT_EQ(area->handles().size(), 11u);
    EXPECT_EQ(area->handles()[10]->direction(), 11);
    EXPECT_TRUE(area->handles()[10]->isControl());
    EXPECT_TRUE(area->handles()[10]->isVisible()) << "shown as soon as the vertex is added";
    EXPECT_EQ(area->handleCount(), 11);
    EXPECT_EQ(area->handlePos(11), QPointF(100, 80));

    GraphicsLineItem line;
    line.appendVertex({ 0, 0 });
    line.appendVertex({ 30, 40 });
    // A line carries just two handles, yet they keep directions 9 and 10, after the frame numbers.
    ASSERT_EQ(line.handles().size(), 2u);
    EXPECT_EQ(line.handles()[1]->direction(), 10);
    EXPECT_EQ(line.handleCount(), 10);

    // Dragging handle 9 moves the first vertex, and the next stretch starts from there.
    area->moveControlPoint(9, { -15, 5 });
    EXPECT_EQ(area->points().first(), QPointF(-20, 0));
    EXPECT_EQ(area->initialPoints(), area->points());
    EXPECT_EQ(area->width(), 120);
    area->moveControlPoint(4, { 500, 500 });
    area->moveControlPoint(12, { 500, 500 });
    EXPECT_EQ(area->points().size(), 3) << "frame and unknown handles move no vertex";
    // Handle 4 is the middle of the right edge, so only the x scale 2 applies: x values -20 and
    // 100 double about origin x 0, and the y scale 5 is ignored.
    area->scaleFromHandle(4, 2, 5, { 0, 0 });
    EXPECT_EQ(area->points(), QPolygonF({ { -40, 0 }, { 200, 0 }, { 200, 80 } }));
    // The frame handle follows the new bounds rather than staying at its old place.
    EXPECT_EQ(area->handlePos(4), QPointF(area->boundingRect().right(), area->boundingRect().center().y()));
}

TEST(GraphicsPolygonItem, StretchStartsFromTheFinishedVertices)
{
    GraphicsPolygonItem area(0);
    for (const QPointF& p : { QPointF(0, 0), QPointF(10, 0), QPointF(10, 20) })
        area.appendVertex(p);
    // Finishing stores the three vertices as the baseline that every later stretch starts from.
    area.finishVertices({});
    area.scaleFromHandle(6, 3, 2, { 0, 0 });
    EXPECT_EQ(area.points(), QPolygonF({ { 0, 0 }, { 10, 0 }, { 10, 40 } })) << "handle 6 keeps x";
    // Scaling by 3 from the baseline gives y 60, not 40 times 3, so stretches do not build on one
    // another.
    area.scaleFromHandle(6, 3, 3, { 0, 0 });
    EXPECT_EQ(area.points(), QPolygonF({ { 0, 0 }, { 10, 0 }, { 10, 60 } }));
    // Handle 5 is a corner and scales both ways about (10, 20): vertex (0, 0) goes to x 10 + (0 -
    // 10) * 2 = -10 and y 20 + (0 - 20) * 0.5 = 10.
    area.scaleFromHandle(5, 2, 0.5, { 10, 20 });
    EXPECT_EQ(area.points(), QPolygonF({ { -10, 10 }, { 10, 10 }, { 10, 20 } }));
}

TEST(GraphicsPolygonItem, RecentreKeepsTheVerticesInPlace)
{
    QGraphicsScene scene;
    auto* area = new GraphicsPolygonItem(1);
    scene.addItem(area);
    area->setPos(30, 40);
    // The rotation means recentring must account for the turned axes to keep every scene point
    // within 1e-6.
    area->setRotation(20);
    for (const QPointF& p : { QPointF(30, 40), QPointF(130, 40), QPointF(130, 100) })
        area->appendVertex(p);
    area->finishVertices({});
    const QPolygonF before = area->scenePoints();
    area->recenterGeometry();
    const QPolygonF after = area->scenePoints();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(after[i].x(), before[i].x(), 1e-6);
        EXPECT_NEAR(after[i].y(), before[i].y(), 1e-6);
    }
    // Afterwards the bounding box is centred on the item origin, and the baseline matches the
    // shifted points.
    EXPECT_NEAR(area->boundingRect().center().x(), 0, 1e-6);
    EXPECT_NEAR(area->boundingRect().center().y(), 0, 1e-6);
    EXPECT_EQ(area->initialPoints(), area->points());
}

TEST(GraphicsPolygonItem, AreaAndLineColoursOnScreen)
{
    QGraphicsScene scene(0, 0, 200, 200);
    auto* detection = new GraphicsPolygonItem(0);
    auto* shielding = new GraphicsPolygonItem(1);
    auto* line = new GraphicsLineItem();
    for (QGraphicsItem* item : { static_cast<QGraphicsItem*>(detection), static_cast<QGraphicsItem*>(shielding),
             static_cast<QGraphicsItem*>(line) })
        scene.addItem(item);
    for (const QPointF& p : { QPointF(10, 10), QPointF(90, 10), QPointF(90, 90) })
        detection->appendVertex(p);
    for (const QPointF& p : { QPointF(110, 10), QPointF(190, 10), QPointF(190, 90) })
        shielding->appendVertex(p);
    line->appendVertex({ 10, 150 });
    line->appendVertex({ 190, 150 });

    // The scene rect starts at (0, 0), so pixel coordinates equal scene coordinates; (50, 10) lies
    // on the top edge of the detection area.
    const QImage image = renderScene(scene, scene.sceneRect());
    EXPECT_EQ(image.pixelColor(50, 10), QColor(0, 255, 0)) << "detection area outline";
    EXPECT_EQ(image.pixelColor(80, 30), QColor(Qt::white)) << "no visible fill";
    EXPECT_EQ(image.pixelColor(150, 10), QColor(255, 0, 0)) << "shielding area outline";
    EXPECT_EQ(image.pixelColor(180, 30), QColor(Qt::white));
    // Rows 148 to 151 at x 100 lie on the line drawn along y 150.
    for (int y = 148; y <= 151; ++y)
        EXPECT_EQ(image.pixelColor(100, y), QColor(255, 0, 0)) << "line row " << y;
    EXPECT_EQ(image.pixelColor(100, 146), QColor(Qt::white)) << "the line is 5 wide";
    EXPECT_EQ(image.pixelColor(100, 154), QColor(Qt::white));
    // (100, 152) is two units below the line's centre.
    EXPECT_TRUE(line->shape().contains({ 100, 152 })) << "the hit shape is as wide as the drawn line";
}

TEST(GraphicsBezier, CubicSegmentsThroughVertexTriples)
{
    struct Case {
        bool isBezier;
        int vertices;
        int cubics;
        int lines;
    };
    // Vertices zigzag between y 0 and 10. After the first vertex, each full triple makes one cubic
    // and leftovers become straight segments: 7 = 1 + 3 + 3 gives two cubics, and 6 = 1 + 3 + 2
    // gives one cubic and two lines. A non-Bezier curve joins 4 vertices with 3 lines.
    const Case cases[] = { { true, 4, 1, 0 }, { true, 6, 1, 2 }, { true, 7, 2, 0 }, { true, 2, 0, 1 },
        { false, 4, 0, 3 }, { true, 0, 0, 0 } };
    for (const Case& c : cases) {
        GraphicsBezier curve(c.isBezier);
        for (int i = 0; i < c.vertices; ++i)
            curve.appendVertex(QPointF(i * 10, (i % 2) * 10));
        const QPainterPath path = curve.outlinePath();
        EXPECT_EQ(countElements(path, QPainterPath::CurveToElement), c.cubics) << c.vertices;
        EXPECT_EQ(countElements(path, QPainterPath::LineToElement), c.lines) << c.vertices;
    }
    // A Bezier draws with a plain black pen and no fill.
    GraphicsBezier curve(true);
    EXPECT_EQ(curve.pen(), QPen(Qt::black));
    EXPECT_EQ(curve.brush().style(), Qt::NoBrush);
}

TEST(GraphicsLineItem, OppositePointOfFrameDirections)
{
    GraphicsLineItem line;
    line.appendVertex({ 5, 5 });
    line.appendVertex({ 40, 30 });
    // Directions 5, 6 and 7 give the first vertex, and 1 to 4 and 8 give the last; direction 9 is
    // outside the frame directions and gives a null point.
    for (int dir : { 5, 6, 7 })
        EXPECT_EQ(line.oppositePoint(dir), QPointF(5, 5)) << dir;
    for (int dir : { 1, 2, 3, 4, 8 })
        EXPECT_EQ(line.oppositePoint(dir), QPointF(40, 30)) << dir;
    EXPECT_EQ(line.oppositePoint(9), QPointF());
}
