/*
 * Checks SizeHandleRect, the handle items that shapes carry on their frame and vertices. It tests
 * that a handle keeps one on-screen size at any view zoom, and how hover events and setState
 * change its colour and visibility. It also tests where a GraphicsRectItem places its eight frame
 * handles, which handle lies opposite each, and how handleAt finds a handle under a scene point.
 * LoneHandle sets up one handle whose centre pixel the colour checks read.
 */
#include "SceneRender.h"

#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/shapes/SizeHandleRect.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <gtest/gtest.h>

namespace {

// A handle on an invisible carrier at scene point (50, 50).
struct LoneHandle {
    // The scene spans 0 to 100 both ways, so rendering sceneRect maps scene point (50, 50) to
    // pixel (50, 50), which centre() reads.
    QGraphicsScene scene { 0, 0, 100, 100 };
    QGraphicsRectItem* carrier = scene.addRect(0, 0, 0, 0, Qt::NoPen);
    SizeHandleRect* handle;

    // Control handles take direction 9 and frame handles direction 1; state 2 is set in the body
    // because a new handle starts hidden.
    explicit LoneHandle(bool control)
        : handle(new SizeHandleRect(carrier, control ? 9 : 1, control))
    {
        carrier->setPos(50, 50);
        handle->setState(2);
    }
    void hover(QEvent::Type type)
    {
        QGraphicsSceneHoverEvent event(type);
        // The event goes straight to the handle with no mouse position, so only its enter or leave
        // type matters.
        scene.sendEvent(handle, &event);
    }
    QColor centre() { return renderScene(scene, scene.sceneRect()).pixelColor(50, 50); }
};

// Renders one frame handle through a real view at the given zoom, centred on it, and returns the
// box of non-white pixels. That box is the handle alone, since the carrier has no pen and the
// default empty brush.
QRect handleOnScreen(double zoom)
{
    LoneHandle lone(false);
    QGraphicsView view(&lone.scene);
    // With no frame, the grab holds only viewport pixels, so no border reaches inkBounds.
    view.setFrameShape(QFrame::NoFrame);
    view.setFixedSize(240, 240);
    view.scale(zoom, zoom);
    view.centerOn(50, 50);
    view.show();
    return inkBounds(view.grab().toImage());
}

} // namespace

TEST(SizeHandleRect, KeepsItsSizeOnScreenWhateverTheZoom)
{
    const QRect atFull = handleOnScreen(1.0);
    const QRect atDouble = handleOnScreen(2.0);
    EXPECT_GE(atFull.width(), 8);
    EXPECT_LE(atFull.width(), 9);
    // The same pixel size at 2x zoom shows the handle does not grow with the view's scale.
    EXPECT_EQ(atFull.size(), atDouble.size());
}

TEST(SizeHandleRect, HoverColourAndStates)
{
    LoneHandle frame(false);
    // The temporary handle only checks the starting visibility and is destroyed at the end of the
    // statement.
    EXPECT_FALSE(SizeHandleRect(frame.carrier, 2, false).isVisible()) << "new handles are hidden";
    EXPECT_EQ(frame.centre(), QColor(Qt::white));
    frame.hover(QEvent::GraphicsSceneHoverEnter);
    EXPECT_EQ(frame.centre(), QColor(Qt::blue));
    frame.handle->setState(2);
    EXPECT_EQ(frame.centre(), QColor(Qt::blue)) << "the same state again changes nothing";
    frame.handle->setState(0);
    EXPECT_FALSE(frame.handle->isVisible());
    // Hiding with state 0 and showing again with state 2 counts as a new state, which the next
    // check expects to clear the blue.
    frame.handle->setState(2);
    EXPECT_EQ(frame.centre(), QColor(Qt::white)) << "a new state ends the hover colour";
    frame.hover(QEvent::GraphicsSceneHoverEnter);
    frame.hover(QEvent::GraphicsSceneHoverLeave);
    EXPECT_EQ(frame.centre(), QColor(Qt::white));

    LoneHandle control(true);
    control.hover(QEvent::GraphicsSceneHoverEnter);
    EXPECT_EQ(control.centre(), QColor(Qt::green)) << "a control handle never turns blue";
}

TEST(SizeHandleRect, FramePlacementAndOppositeHandles)
{
    GraphicsRectItem shape(QRect(0, 0, 100, 50), false);
    const QPointF expected[9]
        = { {}, { 0, 0 }, { 50, 0 }, { 100, 0 }, { 100, 25 }, { 100, 50 }, { 50, 50 }, { 0, 50 }, { 0, 25 } };
    ASSERT_EQ(shape.handles().size(), 8u);
    for (int dir = 1; dir <= 8; ++dir) {
        EXPECT_EQ(shape.handles()[dir - 1]->direction(), dir);
        EXPECT_EQ(shape.handlePos(dir), expected[dir]) << dir;
        // Opposite directions are four apart around the ring 1..8: for dir 1, (1 + 3) % 8 + 1 = 5,
        // and for dir 6, 9 % 8 + 1 = 2. expected[0] is an unused slot, so each index equals its
        // direction.
        const int opposite = (dir + 3) % 8 + 1;
        EXPECT_EQ(shape.oppositeHandlePos(dir), expected[opposite]) << dir;
    }
    EXPECT_EQ(shape.oppositeHandlePos(6), QPointF(50, 0));
    // Directions outside 1..8 yield a null point.
    for (int outside : { 0, 9, -1 })
        EXPECT_EQ(shape.oppositeHandlePos(outside), QPointF()) << outside;

    // A line has only its two vertex handles: no frame handle to be opposite to.
    GraphicsLineItem line;
    line.appendVertex({ 10, 10 });
    line.appendVertex({ 60, 10 });
    for (int dir = 1; dir <= 8; ++dir)
        EXPECT_EQ(line.oppositeHandlePos(dir), QPointF()) << dir;
}

TEST(SizeHandleRect, HitTestFindsHiddenHandlesInListOrder)
{
    QGraphicsScene scene;
    auto* shape = new GraphicsRectItem(QRect(0, 0, 100, 50), false);
    scene.addItem(shape);
    shape->setPos(200, 100);
    // A 90-degree turn maps local (x, y) to (-y, x), so handle 5 at (100, 50) goes to (-50, 100)
    // and, after the position (200, 100), to scene (150, 200).
    shape->setRotation(90);
    // The handle is hidden, yet handleAt is still expected to find it.
    ASSERT_FALSE(shape->handles()[4]->isVisible());
    // Handle 5 at (100, 50) turned a quarter about the shape's origin.
    EXPECT_EQ(shape->handleAt({ 150, 200 }), 5);
    // Three units off in each axis still hits handle 5; five off in each axis misses and gives 0,
    // as does a point far from any handle.
    EXPECT_EQ(shape->handleAt({ 153, 197 }), 5);
    EXPECT_EQ(shape->handleAt({ 155, 205 }), 0);
    EXPECT_EQ(shape->handleAt({ 175, 175 }), 0);
}
