/*
 * Tests GraphicsRectItem and GraphicsEllipseItem. It covers how the rounded-corner handles 9 and
 * 10 set the corner ratios within clamps, and how frame-handle stretches scale a rectangle from
 * its recentred baseline and mark the stretch origin with a blue cross. It also checks that
 * recentring keeps the drawn picture in place, and how the ellipse's angle handles set its start
 * and end angles. expectNear compares points to within 1e-6, since rotations and trigonometry
 * leave rounding errors.
 */
#include "SceneRender.h"

#include "drawkit/shapes/GraphicsEllipseItem.h"
#include "drawkit/shapes/GraphicsItemGroup.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace {

void expectNear(const QPointF& actual, const QPointF& expected, const char* what = "")
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
}

} // namespace

TEST(GraphicsRectItem, RoundedCornersFollowTheirHandlesWithinClamps)
{
    GraphicsRectItem shape(QRect(0, 0, 100, 60), true);
    EXPECT_DOUBLE_EQ(shape.radiusX(), 10.5);
    EXPECT_DOUBLE_EQ(shape.radiusY(), 20.5);
    // By default handle 9 sits at y 20 on the right edge and handle 10 at x 90 on the top edge,
    // which matches ratioY 20 / 60 = 1/3 and ratioX (100 - 90) / 100 = 0.1 in the cases below.
    expectNear(shape.handlePos(9), { 100, 20 });
    expectNear(shape.handlePos(10), { 90, 0 });

    struct Case {
        int dir;
        QPointF to;
        double ratioX;
        double ratioY;
        QPointF handle;
    };
    // Handle 9 slides on the right edge and sets ratioY as y / height, clamped to 0..0.5: y 15
    // gives 0.25, and y 55 is held at the centre 30. Handle 10 slides on the top edge and sets
    // ratioX as (width - x) / width, clamped the same way: x 75 gives 0.25, and x 20 is held at
    // 50.
    const Case cases[] = {
        { 9, { 100, 15 }, 0.1, 0.25, { 100, 15 } }, { 9, { 100, 55 }, 0.1, 0.5, { 100, 30 } }, // below the centre
        { 9, { 100, -20 }, 0.1, 0.0, { 100, 0 } }, // above the top
        { 10, { 20, 0 }, 0.5, 1.0 / 3, { 50, 0 } }, // left of the centre
        { 10, { 75, 0 }, 0.25, 1.0 / 3, { 75, 0 } },
        { 10, { 130, 0 }, 0.0, 1.0 / 3, { 100, 0 } }, // past the right edge
        { 4, { 0, 0 }, 0.1, 1.0 / 3, { 100, 30 } }, // a frame handle changes nothing
    };
    for (const Case& c : cases) {
        // A fresh rectangle per case, so each starts from the default ratios.
        GraphicsRectItem rect(QRect(0, 0, 100, 60), true);
        rect.moveControlPoint(c.dir, c.to);
        EXPECT_NEAR(rect.ratioX(), c.ratioX, 1e-6) << c.dir << " " << c.to.x();
        EXPECT_NEAR(rect.ratioY(), c.ratioY, 1e-6) << c.dir << " " << c.to.y();
        expectNear(rect.handlePos(c.dir), c.handle);
    }
    GraphicsRectItem flat(QRect(0, 0, 100, 0), true);
    flat.moveControlPoint(9, { 100, 0 });
    EXPECT_EQ(flat.ratioY(), 0) << "a flat rectangle divides by 1";
}

TEST(GraphicsRectItem, StretchKeepsTheAxisOfEdgeHandles)
{
    struct Case {
        int dir;
        QRectF expected;
    };
    const Case cases[] = {
        { 2, { 0, 0, 100, 100 } }, // only the height
        { 6, { 0, 0, 100, 100 } },
        { 4, { 0, 0, 300, 50 } }, // only the width
        { 8, { 0, 0, 300, 50 } },
        { 5, { 0, 0, 300, 100 } }, // corners both ways
        { 1, { 0, 0, 300, 100 } },
    };
    for (const Case& c : cases) {
        GraphicsRectItem shape(QRect(0, 0, 100, 50), false);
        // Scales of 3 and 2 about (0, 0) on a 100 by 50 rectangle: edge handles 2 and 6 change
        // only the height, to 100; 4 and 8 change only the width, to 300; corners change both.
        shape.scaleFromHandle(c.dir, 3, 2, { 0, 0 });
        EXPECT_EQ(shape.rect(), c.expected) << c.dir;
        EXPECT_EQ(shape.width(), c.expected.width());
        EXPECT_EQ(shape.handlePos(5), c.expected.bottomRight());
    }
    // Stretches start from the geometry of the last recentre, not the last stretch.
    GraphicsRectItem shape(QRect(0, 0, 100, 50), false);
    // The second call applies 1.5 and 1 to the original 100 by 50, giving 150 by 50 rather than
    // 300 by 100.
    shape.scaleFromHandle(5, 2, 2, { 0, 0 });
    shape.scaleFromHandle(5, 1.5, 1, { 0, 0 });
    EXPECT_EQ(shape.rect(), QRectF(0, 0, 150, 50));
}

TEST(GraphicsRectItem, CrossMarksTheStretchOriginUntilRecentred)
{
    // The scene rect starts at (-100, -100), so a scene point sits at pixel point + (100, 100), as
    // blueAt computes.
    QGraphicsScene scene(-100, -100, 300, 300);
    auto* shape = new GraphicsRectItem(QRect(0, 0, 100, 60), false);
    shape->setBrush(Qt::NoBrush);
    scene.addItem(shape);
    const auto blueAt = [&scene](const QPointF& p) {
        return renderScene(scene, scene.sceneRect()).pixelColor((p + QPointF(100, 100)).toPoint()) == Qt::blue;
    };
    // Scales of 1 and 1 change no size but set the stretch origin to (50, 30); blue pixels 4 units
    // right of it and 4 above show the cross.
    shape->scaleFromHandle(5, 1, 1, { 50, 30 });
    EXPECT_EQ(shape->originPoint(), QPointF(50, 30));
    EXPECT_TRUE(blueAt({ 54, 30 }));
    EXPECT_TRUE(blueAt({ 50, 26 }));
    // Recentring resets the origin point, and the cross is then drawn at the item origin, which
    // now lies at the rectangle's centre.
    shape->recenterGeometry();
    EXPECT_EQ(shape->originPoint(), QPointF());
    // The centre, now the origin, still lies at scene (50, 30).
    EXPECT_TRUE(blueAt({ 54, 30 }));
    // No cross is left at the scene origin, where the item origin was before recentring.
    EXPECT_FALSE(blueAt({ 4, 0 }));
}

TEST(GraphicsRectItem, RecentreKeepsThePictureInPlace)
{
    QGraphicsScene scene;
    auto* shape = new GraphicsRectItem(QRect(10, 20, 100, 60), false);
    scene.addItem(shape);
    shape->setPos(40, 30);
    shape->setRotation(30);
    // mapToScene of a rectangle gives its four corners as a polygon, compared one by one after
    // recentring.
    const QPolygonF before = shape->mapToScene(shape->rect());
    shape->recenterGeometry();
    // The 100 by 60 rectangle is now centred on its origin, and the transform origin is reset to
    // it.
    EXPECT_EQ(shape->rect(), QRectF(-50, -30, 100, 60));
    EXPECT_EQ(shape->transformOriginPoint(), QPointF());
    const QPolygonF after = shape->mapToScene(shape->rect());
    for (int i = 0; i < 4; ++i)
        expectNear(after[i], before[i], "corner");

    // Inside a group only the stretch start is taken over.
    auto* group = new GraphicsItemGroup();
    scene.addItem(group);
    auto* member = new GraphicsRectItem(QRect(10, 20, 100, 60), false);
    scene.addItem(member);
    group->addToGroup(member);
    // Stretch to 200 wide from (10, 20). Inside a group, recentring leaves the rect at (10, 20,
    // 200, 60) but takes it as the new baseline, so the later 1 by 2 stretch doubles the height 60
    // and keeps the width 200.
    member->scaleFromHandle(5, 2, 1, { 10, 20 });
    member->recenterGeometry();
    EXPECT_EQ(member->rect(), QRectF(10, 20, 200, 60));
    member->scaleFromHandle(5, 1, 2, { 10, 20 });
    EXPECT_EQ(member->rect(), QRectF(10, 20, 200, 120)) << "the next stretch starts from the recentred geometry";
}

TEST(GraphicsEllipseItem, AngleHandlesAndTheirRules)
{
    // The ellipse is 100 by 60 and centred on the origin. A fresh one has start 40 and end 400,
    // one turn apart, so both angle handles meet at 40 degrees on the outline, with y negated
    // because scene y points down.
    GraphicsEllipseItem fresh(QRect(-50, -30, 100, 60));
    EXPECT_FALSE(fresh.isPie());
    EXPECT_EQ(fresh.handlePos(9), fresh.handlePos(10)) << "both at 40 degrees";
    const double radians = qDegreesToRadians(40.0);
    expectNear(fresh.handlePos(9), { 50 * std::cos(radians), -30 * std::sin(radians) });

    struct Case {
        int dir;
        QPointF to;
        int start;
        int end;
    };
    // End angles below the start 40, such as -180 for a point straight left or -45 for (100, 100),
    // lower the start by a turn, to 40 - 360 = -320.
    const Case cases[] = {
        { 10, { 0, -100 }, 40, 90 }, // straight above: a pie from 40 to 90
        { 9, { 0, 100 }, 40, 400 }, // straight below gives -90: more than a turn, reset
        { 9, { 0, -100 }, 90, 400 }, { 10, { -100, 0 }, -320, -180 }, // end below start: start drops a turn
        { 10, { 100, 100 }, -320, -45 }, { 3, { 0, -100 }, 40, 400 }, // not an angle handle
    };
    for (const Case& c : cases) {
        GraphicsEllipseItem shape(QRect(-50, -30, 100, 60));
        shape.moveControlPoint(c.dir, c.to);
        EXPECT_EQ(shape.startAngle(), c.start) << c.dir << " " << c.to.x() << "," << c.to.y();
        EXPECT_EQ(shape.endAngle(), c.end) << c.dir << " " << c.to.x() << "," << c.to.y();
    }
    GraphicsEllipseItem pie(QRect(-50, -30, 100, 60));
    pie.moveControlPoint(10, { 0, -100 });
    EXPECT_TRUE(pie.isPie());
    // With start 40 and end 90, handle 10 sits straight above the centre on the outline, at (0,
    // -30).
    expectNear(pie.handlePos(10), { 0, -30 });
    EXPECT_TRUE(pie.shape().contains({ 10, -20 }));
    // (10, -20) lies at about 63 degrees, inside the 40 to 90 span.
    EXPECT_FALSE(pie.shape().contains({ -20, 10 })) << "outside the pie's 50 degrees";
}

TEST(GraphicsEllipseItem, AngleTruncatesTowardZero)
{
    GraphicsEllipseItem shape(QRect(-50, -50, 100, 100));
    // 10.9 degrees above the x axis.
    const double radians = qDegreesToRadians(10.9);
    shape.moveControlPoint(10, { 40 * std::cos(radians), -40 * std::sin(radians) });
    // 10.9 degrees becomes 10, not 11, so the angle is cut rather than rounded.
    EXPECT_EQ(shape.endAngle(), 10);
    EXPECT_EQ(shape.startAngle(), -320) << "start above end drops a turn";
}
