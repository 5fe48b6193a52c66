#include "DrawSceneFixture.h"

#include "drawkit/shapes/GraphicsItemGroup.h"
#include "drawkit/shapes/GraphicsPolygonItem.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/undo/AddShapeCommand.h"
#include "drawkit/undo/ControlShapeCommand.h"
#include "drawkit/undo/GroupShapeCommand.h"
#include "drawkit/undo/MoveShapeCommand.h"
#include "drawkit/undo/RemoveShapeCommand.h"
#include "drawkit/undo/ResizeShapeCommand.h"
#include "drawkit/undo/RotateShapeCommand.h"
#include "drawkit/undo/UnGroupShapeCommand.h"

#include <QPointer>
#include <QUndoStack>

namespace {

// The scene's signals recorded as undo steps, as the region editor records them.
class UndoTest : public DrawSceneFixture {
protected:
    UndoTest()
    {
        QObject::connect(&scene, &DrawScene::itemMoved, [this](QGraphicsItem* item, QPointF offset) {
            if (item)
                stack.push(new MoveShapeCommand(item, offset));
            else
                stack.push(new MoveShapeCommand(&scene, offset));
        });
        QObject::connect(&scene, &DrawScene::itemAdded,
            [this](QGraphicsItem* item) { stack.push(new AddShapeCommand(item, item->scene())); });
        QObject::connect(&scene, &DrawScene::itemResize, [this](QGraphicsItem* item, int handle, QPointF scale) {
            stack.push(new ResizeShapeCommand(item, handle, scale));
        });
        QObject::connect(
            &scene, &DrawScene::itemControl, [this](QGraphicsItem* item, int handle, QPointF newPos, QPointF startPos) {
                stack.push(new ControlShapeCommand(item, handle, newPos, startPos));
            });
        QObject::connect(&scene, &DrawScene::itemRotate,
            [this](QGraphicsItem* item, double oldAngle) { stack.push(new RotateShapeCommand(item, oldAngle)); });
    }
    ~UndoTest() override { stack.clear(); }

    GraphicsRectItem* addRect(const QPointF& centre)
    {
        auto* rect = new GraphicsRectItem(QRect(-50, -30, 100, 60), false);
        scene.addItem(rect);
        rect->setPos(centre);
        rect->recenterGeometry();
        return rect;
    }
    static QRectF onScene(const GraphicsRectItem* rect) { return rect->mapRectToScene(rect->rect()); }

    QUndoStack stack;
};

void expectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-6);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

} // namespace

TEST(MirroredHandle, Table)
{
    struct Case {
        int handle;
        QPointF scale;
        int expected;
    };
    const Case cases[] = {
        { 1, { 1, 1 }, 0 },
        { 5, { 0.5, 2 }, 0 },
        { 1, { -1, -1 }, 5 },
        { 1, { 1, -1 }, 7 },
        { 1, { -1, 1 }, 3 },
        { 3, { -1, -1 }, 7 },
        { 3, { 1, -1 }, 5 },
        { 3, { -1, 1 }, 1 },
        { 5, { -1, -1 }, 1 },
        { 5, { 1, -1 }, 3 },
        { 5, { -1, 1 }, 7 },
        { 7, { -1, -1 }, 3 },
        { 7, { 1, -1 }, 1 },
        { 7, { -1, 1 }, 5 },
        { 5, { 0, -1 }, 7 },
        { 2, { -1, 0.5 }, 0 },
        { 2, { 1, -0.5 }, 6 },
        { 4, { -1, 0.5 }, 8 },
        { 4, { 1, -0.5 }, 0 },
        { 6, { 1, -1 }, 2 },
        { 8, { -1, 1 }, 4 },
        { 9, { -1, -1 }, 0 },
        { 0, { -1, -1 }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mirroredHandle(c.handle, c.scale), c.expected)
            << c.handle << " " << c.scale.x() << "," << c.scale.y();
}

TEST_F(UndoTest, MoveSkipsItsFirstRedo)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    rect->moveBy(10, 5);
    stack.push(new MoveShapeCommand(rect, QPointF(10, 5)));
    EXPECT_EQ(rect->pos(), QPointF(110, 105));
    EXPECT_EQ(stack.command(0)->text(), "Redo Move 10,5");
    stack.undo();
    EXPECT_EQ(rect->pos(), QPointF(100, 100));
    EXPECT_EQ(stack.command(0)->text(), "Undo Move -10,-5");
    stack.redo();
    EXPECT_EQ(rect->pos(), QPointF(110, 105));

    // The whole selection, as the arrow keys move it.
    GraphicsRectItem* other = addRect({ 300, 300 });
    rect->setSelected(true);
    other->setSelected(true);
    stack.push(new MoveShapeCommand(&scene, QPointF(0.5, -2)));
    stack.undo();
    EXPECT_EQ(rect->pos(), QPointF(109.5, 107));
    EXPECT_EQ(other->pos(), QPointF(299.5, 302));
    EXPECT_EQ(stack.command(1)->text(), "Undo Move -0.5,2");
}

TEST_F(UndoTest, ResizePushesOfOneDragMerge)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    const QRectF before = onScene(rect);
    ++DrawTool::dragSequence;
    const QPointF fixed = rect->oppositeHandlePos(5);
    for (const QPointF& scale : { QPointF(1.1, 1), QPointF(1.2, 1), QPointF(1.5, 2) }) {
        rect->scaleFromHandle(5, scale.x(), scale.y(), fixed);
        stack.push(new ResizeShapeCommand(rect, 5, scale));
    }
    rect->recenterGeometry();
    expectNear(onScene(rect), { 50, 70, 150, 120 });
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.command(0)->text(), " mergeWith Resize     1.50,    2.00,5,0");
    stack.undo();
    EXPECT_EQ(stack.command(0)->text(), "Undo Resize     0.67,    0.50 ,handle:5");
    expectNear(onScene(rect), before);
    stack.redo();
    EXPECT_EQ(stack.command(0)->text(), "Redo Resize     1.50,    2.00 ,handle:5");
    expectNear(onScene(rect), { 50, 70, 150, 120 });
}

TEST_F(UndoTest, FlippedResizeUndoesAboutTheMirroredHandle)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    const QRectF before = onScene(rect);
    for (bool mergedDrag : { true, false }) {
        ++DrawTool::dragSequence;
        const QPointF fixed = rect->oppositeHandlePos(5);
        if (mergedDrag)
            stack.push(new ResizeShapeCommand(rect, 5, QPointF(1.2, 1.2)));
        rect->scaleFromHandle(5, -0.5, -0.5, fixed);
        stack.push(new ResizeShapeCommand(rect, 5, QPointF(-0.5, -0.5)));
        rect->recenterGeometry();
        expectNear(onScene(rect), { 0, 40, 50, 30 });
        stack.undo();
        expectNear(onScene(rect), before);
        EXPECT_TRUE(stack.command(stack.count() - 1)->text().endsWith("handle:1"));
        stack.clear();
    }
}

TEST_F(UndoTest, TwoDragsOfOneHandleAreTwoSteps)
{
    GraphicsRectItem* rect = addRect({ 200, 200 });
    rect->setSelected(true);
    const QRectF before = onScene(rect);
    move({ 250, 230 });
    drag({ 250, 230 }, { 300, 260 });
    const QRectF afterFirst = onScene(rect);
    expectNear(afterFirst, { 150, 170, 150, 90 });
    move({ 300, 260 });
    drag({ 300, 260 }, { 350, 290 });
    ASSERT_EQ(stack.count(), 2);
    stack.undo();
    expectNear(onScene(rect), afterFirst);
    stack.undo();
    expectNear(onScene(rect), before);
}

TEST_F(UndoTest, ControlUndoPutsTheVertexBackExactly)
{
    auto* area = new GraphicsPolygonItem(0);
    scene.addItem(area);
    for (const QPointF& p :
        { QPointF(100, 100), QPointF(200, 100), QPointF(200, 200), QPointF(100, 200), QPointF(150, 130) })
        area->appendVertex(p);
    area->finishVertices({});
    area->recenterGeometry();
    area->setSelected(true);
    const QPolygonF before = area->scenePoints();
    // Grab the fifth vertex (handle 13) 3 units off its centre, in two separate drags.
    move({ 153, 132 });
    drag({ 153, 132 }, { 170, 150 });
    EXPECT_EQ(area->scenePoints()[4], QPointF(170, 150));
    move({ 170, 150 });
    drag({ 170, 150 }, { 120, 160 });
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.command(0)->text(), " mergeWith Control 170,150,13");
    stack.undo();
    EXPECT_EQ(area->scenePoints()[4], QPointF(170, 150));
    EXPECT_EQ(stack.command(1)->text(), "Undo Control 170,150");
    stack.undo();
    EXPECT_EQ(area->scenePoints(), before);
    EXPECT_EQ(stack.command(0)->text(), "Undo Control 150,130");
    stack.redo();
    EXPECT_EQ(area->scenePoints()[4], QPointF(170, 150));
}

TEST_F(UndoTest, RotateUndoNamesTheNewAngle)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    rect->setRotation(45);
    stack.push(new RotateShapeCommand(rect, 0));
    EXPECT_EQ(stack.command(0)->text(), "Redo Rotate 45");
    stack.undo();
    EXPECT_EQ(rect->rotation(), 0);
    EXPECT_EQ(stack.command(0)->text(), "Undo Rotate 45");
    stack.redo();
    EXPECT_EQ(rect->rotation(), 45);
}

TEST_F(UndoTest, DiscardedAddDeletesItsShape)
{
    QPointer<GraphicsRectItem> rect = addRect({ 120, 80 });
    emit scene.itemAdded(rect);
    EXPECT_EQ(stack.command(0)->text(), "Redo Add Item at (120, 80)");
    rect->setPos(10, 10);
    stack.undo();
    EXPECT_EQ(rect->scene(), nullptr);
    EXPECT_EQ(stack.command(0)->text(), "Undo Add Item at (120, 80)");
    stack.redo();
    EXPECT_EQ(rect->scene(), &scene);
    EXPECT_EQ(rect->pos(), QPointF(120, 80)) << "back at its first place";
    stack.undo();
    GraphicsRectItem* next = addRect({ 300, 300 });
    emit scene.itemMoved(next, QPointF(1, 1));
    EXPECT_TRUE(rect.isNull()) << "the discarded add freed its shape";

    // One taken off the scene before it was recorded has no scene to go back to.
    GraphicsRectItem* orphan = addRect({ 50, 50 });
    scene.removeItem(orphan);
    stack.push(new AddShapeCommand(orphan, nullptr));
    EXPECT_EQ(orphan->scene(), nullptr);
}

TEST_F(UndoTest, DeleteThenUndoRestores)
{
    QList<GraphicsRectItem*> rects;
    for (int i = 0; i < 3; ++i) {
        rects.append(addRect({ 60.0 + 100 * i, 100 }));
        rects.last()->setSelected(true);
    }
    GraphicsRectItem* kept = addRect({ 200, 300 });
    stack.push(new RemoveShapeCommand(&scene));
    EXPECT_EQ(stack.command(0)->text(), "Redo Delete 3");
    for (GraphicsRectItem* rect : rects)
        EXPECT_EQ(rect->scene(), nullptr);
    EXPECT_EQ(kept->scene(), &scene);
    stack.undo();
    EXPECT_EQ(stack.command(0)->text(), "Undo Delete 3");
    for (GraphicsRectItem* rect : rects) {
        EXPECT_EQ(rect->scene(), &scene);
        EXPECT_EQ(rect->pos().y(), 100);
    }
}

TEST_F(UndoTest, GroupAndUngroupSteps)
{
    GraphicsRectItem* a = addRect({ 100, 100 });
    GraphicsRectItem* b = addRect({ 250, 150 });
    const QRectF aBefore = a->sceneBoundingRect();
    GraphicsItemGroup* group = scene.groupShapes({ a, b }, true);
    stack.push(new GroupShapeCommand(group, &scene));
    EXPECT_EQ(stack.command(0)->text(), "Redo Group 2");
    EXPECT_EQ(a->parentItem(), group);
    stack.undo();
    EXPECT_EQ(group->scene(), nullptr);
    EXPECT_EQ(a->parentItem(), nullptr);
    EXPECT_EQ(a->scene(), &scene);
    EXPECT_EQ(a->sceneBoundingRect(), aBefore);
    EXPECT_EQ(stack.command(0)->text(), "Undo Group 2");
    stack.redo();
    EXPECT_EQ(group->scene(), &scene);
    EXPECT_EQ(b->parentItem(), group);
    EXPECT_TRUE(group->isSelected());
    EXPECT_EQ(group->handles().size(), 8u) << "the group keeps its handles";

    group->moveBy(5, 5);
    stack.push(new UnGroupShapeCommand(group, &scene));
    EXPECT_EQ(a->parentItem(), nullptr);
    EXPECT_EQ(group->scene(), nullptr);
    EXPECT_EQ(a->sceneBoundingRect(), aBefore.translated(5, 5));
    EXPECT_EQ(stack.command(1)->text(), "Redo UnGroup 2");
    stack.undo();
    EXPECT_EQ(a->parentItem(), group);
    EXPECT_EQ(group->scene(), &scene);
    EXPECT_EQ(a->sceneBoundingRect(), aBefore.translated(5, 5));
}
