/*
 * Checks the undo commands that record edits on a DrawScene: each test changes shapes, either
 * directly or through the fixture's pointer and key helpers, and then checks what undo and redo of
 * the pushed commands give back. UndoTest connects the scene's edit signals to a QUndoStack, so
 * drags made through the fixture's helpers land on the stack just as direct pushes do.
 * UndoExactTest adds key and handle-drag helpers and a check that compares the full geometryText
 * of the items before and after undo and redo. The large table test builds every shape kind from
 * kKinds, applies every Edit to it, checks the round trip, and then frees the shapes before
 * building the next one.
 */
#include "DrawSceneFixture.h"

#include "drawkit/shapes/GraphicsBezier.h"
#include "drawkit/shapes/GraphicsEllipseItem.h"
#include "drawkit/shapes/GraphicsItemGroup.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsPolygonItem.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/shapes/SizeHandleRect.h"
#include "drawkit/undo/AddShapeCommand.h"
#include "drawkit/undo/ControlShapeCommand.h"
#include "drawkit/undo/GroupShapeCommand.h"
#include "drawkit/undo/MoveShapeCommand.h"
#include "drawkit/undo/RemoveShapeCommand.h"
#include "drawkit/undo/ResizeShapeCommand.h"
#include "drawkit/undo/RotateShapeCommand.h"
#include "drawkit/undo/UnGroupShapeCommand.h"

#include <QKeyEvent>
#include <QPointer>
#include <QUndoStack>

#include <functional>

namespace {

// The scene's signals recorded as undo steps, as the region editor records them.
class UndoTest : public DrawSceneFixture {
protected:
    // Each handler pushes one command per signal, so one gesture yields one stack entry unless a
    // command merges with the one before it.
    UndoTest()
    {
        // A null item means the whole selection moved, as with the arrow keys, so the command is
        // built on the scene instead of on one item.
        QObject::connect(&scene, &DrawScene::itemMoved, [this](QGraphicsItem* item, QPointF offset) {
            if (item)
                stack.push(new MoveShapeCommand(item, offset));
            else
                stack.push(new MoveShapeCommand(&scene, offset));
        });
        // The item's own scene is passed, so an item that is off every scene when the signal fires
        // records a null scene.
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
    // Drops the commands, and any shapes they own, in the destructor body, while the base
    // fixture's scene still exists.
    ~UndoTest() override { stack.clear(); }

    // The local rectangle is centred on the origin, so with centre (100, 100) the rectangle covers
    // (50, 70) to (150, 130) on the scene.
    GraphicsRectItem* addRect(const QPointF& centre)
    {
        auto* rect = new GraphicsRectItem(QRect(-50, -30, 100, 60), false);
        scene.addItem(rect);
        rect->setPos(centre);
        rect->recenterGeometry();
        return rect;
    }
    // The rectangle in scene coordinates, which takes the item's position, rotation and any flip
    // into account.
    static QRectF onScene(const GraphicsRectItem* rect) { return rect->mapRectToScene(rect->rect()); }

    QUndoStack stack;
};

// Every number that places an item and its members on the scene, written in
// full precision, so that two states compare exactly and a difference shows.
// Handles to 12 digits: Qt leaves an item where it is when told to move to a
// place fuzzily equal to its own, so a handle may keep its last bit.
QString geometryText(const QGraphicsItem* item)
{
    // Seventeen significant digits print any double so that it reads back as the same value, so
    // equal text means equal numbers.
    const auto number = [](double value, int digits = 17) { return QString::number(value, 'g', digits); };
    const auto point = [&](const QPointF& p, int digits = 17) {
        return number(p.x(), digits) + "," + number(p.y(), digits);
    };
    // Whether the item is on a scene and whether it has a parent are part of the state, so an undo
    // that leaves an item detached or still in a group shows up as a difference.
    QString text
        = QStringLiteral("[scene %1 parent %2 ").arg(item->scene() != nullptr).arg(item->parentItem() != nullptr);
    const QTransform t = item->sceneTransform();
    // All nine entries of the scene transform are written, so any change in position, rotation,
    // scale or flip appears in the text.
    for (double value : { t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33() })
        text += number(value) + " ";
    const QRectF bounds = item->boundingRect();
    text += "bounds " + point(bounds.topLeft()) + " " + point(bounds.bottomRight());
    if (const auto* polygon = dynamic_cast<const GraphicsPolygonItem*>(item)) {
        text += " vertices";
        for (const QPointF& vertex : polygon->scenePoints())
            text += " " + point(vertex);
    }
    if (const auto* ellipse = dynamic_cast<const GraphicsEllipseItem*>(item))
        text += QStringLiteral(" angles %1 %2").arg(ellipse->startAngle()).arg(ellipse->endAngle());
    // Handle positions are mapped to the scene, so a handle left at a stale place after undo
    // changes the text even when the bounds match.
    if (const ShapeBase* shape = toShape(item)) {
        text += " handles";
        for (const SizeHandleRect* handle : shape->handles())
            text += " " + point(item->mapToScene(shape->handlePos(handle->direction())), 12);
    }
    // Members are written recursively after the group itself, so a member that moved inside an
    // unmoved group is still caught.
    if (const auto* group = dynamic_cast<const QGraphicsItemGroup*>(item)) {
        for (const QGraphicsItem* member : GraphicsItemGroup::membersOf(group))
            text += " " + geometryText(member);
    }
    return text + "]";
}

// One row of the shape table: a display name, a builder, an optional grab point, and whether
// handle drags may change the shape.
struct Kind {
    const char* name;
    // Builds the shape on the scene; a point inside it to grab it by, or null when it has none that is sure.
    std::function<QGraphicsItem*(DrawScene&)> make;
    // A default QPointF is null, so kinds without a grab point are skipped for the drag-move edit.
    QPointF grab;
    // A text keeps its handles hidden and its shape whatever is dragged.
    bool reshapes = true;
};

// The shape is added to the scene before it is positioned, and recenterGeometry runs last, once
// the position is known.
template <typename T> T* settle(DrawScene& scene, T* shape, const QPointF& at)
{
    scene.addItem(shape);
    shape->setPos(at);
    shape->recenterGeometry();
    return shape;
}

// Vertices are appended in order and then closed with finishVertices before recentring, as when a
// shape is drawn point by point.
template <typename T> T* drawn(DrawScene& scene, T* shape, const QVector<QPointF>& vertices)
{
    scene.addItem(shape);
    for (const QPointF& vertex : vertices)
        shape->appendVertex(vertex);
    shape->finishVertices({});
    shape->recenterGeometry();
    return shape;
}

// The area kind and the group kind use the same outline, in scene coordinates.
const QVector<QPointF> kAreaVertices { { 101.3, 97.1 }, { 203.9, 110.4 }, { 188.2, 205.7 }, { 95.5, 180.2 } };

const Kind kKinds[] = {
    { "rectangle",
        [](DrawScene& scene) {
            return settle(scene, new GraphicsRectItem(QRect(-50, -30, 100, 60), false), { 150.3, 140.7 });
        },
        { 150.3, 140.7 } },
    { "rounded rectangle",
        [](DrawScene& scene) {
            return settle(scene, new GraphicsRectItem(QRect(-45, -35, 90, 70), true), { 160.6, 150.2 });
        },
        { 160.6, 150.2 } },
    { "ellipse",
        [](DrawScene& scene) {
            return settle(scene, new GraphicsEllipseItem(QRect(-60, -40, 120, 80)), { 170.1, 160.9 });
        },
        { 170.1, 160.9 } },
    { "area", [](DrawScene& scene) { return drawn(scene, new GraphicsPolygonItem(0), kAreaVertices); }, {} },
    { "line",
        [](DrawScene& scene) {
            // The grab point (160.6, 130.4) is the midpoint of the two ends: (80.3 + 240.9) / 2
            // and (90.7 + 170.1) / 2.
            return drawn(scene, new GraphicsLineItem(), { { 80.3, 90.7 }, { 240.9, 170.1 } });
        },
        { 160.6, 130.4 } },
    { "curve",
        [](DrawScene& scene) {
            return drawn(scene, new GraphicsBezier(true),
                { { 90.2, 120.4 }, { 140.7, 60.1 }, { 200.3, 190.8 }, { 260.6, 110.5 } });
        },
        {} },
    { "text",
        [](DrawScene& scene) {
            // The text is placed without recenterGeometry and its reshapes flag is false, so
            // handle edits are skipped for it.
            auto* text = new GraphicsTextItem(QStringLiteral("一层"));
            scene.addItem(text);
            text->setPos(120.4, 130.6);
            return text;
        },
        {}, false },
    { "group",
        [](DrawScene& scene) {
            // The group kind holds a rectangle and an area, built first as separate shapes and
            // then grouped with groupShapes.
            QGraphicsItem* rect = settle(scene, new GraphicsRectItem(QRect(-30, -20, 60, 40), false), { 90.7, 100.3 });
            QGraphicsItem* area = drawn(scene, new GraphicsPolygonItem(1), kAreaVertices);
            return scene.groupShapes({ rect, area }, true);
        },
        {} },
};

// Edits of every kind on every shape kind, each undone and redone twice.
class UndoExactTest : public UndoTest {
protected:
    // Clears the old selection first, so a scene-wide command such as delete or an arrow-key move
    // acts on this item alone.
    void select(QGraphicsItem* item)
    {
        scene.clearSelection();
        item->setSelected(true);
    }
    // Sends the key event to the scene directly and synchronously, with no modifiers.
    void key(QEvent::Type type, int code)
    {
        QKeyEvent event(type, code, Qt::NoModifier);
        QCoreApplication::sendEvent(&scene, &event);
    }
    QPointF handleOnScene(QGraphicsItem* item, int dir) { return item->mapToScene(toShape(item)->handlePos(dir)); }
    // Moves the pointer onto the handle before dragging, so the scene has hover state there and
    // the press picks that handle.
    void dragHandle(QGraphicsItem* item, int dir, const QPointF& to)
    {
        select(item);
        const QPointF from = handleOnScene(item, dir);
        move(from);
        drag(from, to);
    }

    // Undo gives back `before` exactly and redo `after`, twice over.
    void expectExactRoundTrip(const QList<QGraphicsItem*>& items, const std::string& before, const std::string& what)
    {
        // Reads every listed item in order each time, so the before and after states are built the
        // same way.
        const auto state = [&] {
            QString text;
            for (const QGraphicsItem* item : items)
                text += geometryText(item);
            return text.toStdString();
        };
        const std::string after = state();
        // Stops an edit that changed nothing from passing trivially, and requires exactly one
        // command, so each edit must record a single step.
        ASSERT_NE(after, before) << what << ": the edit changed nothing";
        ASSERT_EQ(stack.count(), 1) << what;
        // Two rounds show that an undone and redone command can be replayed again with the same
        // result.
        for (int round = 0; round < 2; ++round) {
            stack.undo();
            EXPECT_EQ(state(), before) << what << ": undo " << round;
            stack.redo();
            EXPECT_EQ(state(), after) << what << ": redo " << round;
        }
        // Clears the stack so the next edit starts with no commands.
        stack.clear();
    }
};

// One kind of edit: what sets it up unrecorded, and the edit itself.
struct Edit {
    QString name;
    std::function<void()> prepare;
    std::function<void()> run;
    // The frame or control handle the edit drags; 0 for none.
    int handle = 0;
};

// Compares within 1e-6 on each side, because scaling and mapping to the scene leave rounding in
// the last bits.
void expectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-6);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

} // namespace

// For a handle and a resize scale, gives the handle that the dragged one has become after a flip,
// or 0 when it stays where it is.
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
    // Corner handles move across each flipped axis, for example handle 1 with (1, -1) becomes 7,
    // and edge handles change only when their own axis flips. Handles 9 and 0, and scales without
    // a negative part, give 0.
    for (const Case& c : cases)
        EXPECT_EQ(mirroredHandle(c.handle, c.scale), c.expected)
            << c.handle << " " << c.scale.x() << "," << c.scale.y();
}

// The command is pushed after the item has already moved, and the position staying at (110, 105)
// after the push shows that its first redo does not move the item again.
TEST_F(UndoTest, MoveSkipsItsFirstRedo)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    scene.markEditStart({ rect });
    rect->moveBy(10, 5);
    // The offset is the full move; undo reverses it, as the "Undo Move -10,-5" text shows.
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
    scene.markEditStart({ rect, other });
    rect->moveBy(0.5, -2);
    other->moveBy(0.5, -2);
    // The scene-wide command undoes the offset on each item marked at the edit start: rect returns
    // to (110, 105) and other to (300, 300).
    stack.push(new MoveShapeCommand(&scene, QPointF(0.5, -2)));
    stack.undo();
    EXPECT_EQ(rect->pos(), QPointF(110, 105));
    EXPECT_EQ(other->pos(), QPointF(300, 300));
    EXPECT_EQ(stack.command(1)->text(), "Undo Move -0.5,2");
}

// Three pushes within one drag sequence merge into a single command that carries the last scale.
TEST_F(UndoTest, ResizePushesOfOneDragMerge)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    const QRectF before = onScene(rect);
    ++DrawTool::dragSequence;
    scene.markEditStart({ rect });
    const QPointF fixed = rect->oppositeHandlePos(5);
    for (const QPointF& scale : { QPointF(1.1, 1), QPointF(1.2, 1), QPointF(1.5, 2) }) {
        // The expected final rectangle is the start scaled by the last factor alone, 100 × 1.5 by
        // 60 × 2 with its top-left corner held at (50, 70), so each scale is measured from the
        // state marked at the edit start and is not multiplied onto the one before.
        rect->scaleFromHandle(5, scale.x(), scale.y(), fixed);
        stack.push(new ResizeShapeCommand(rect, 5, scale));
    }
    // Recentring runs after the drag, as at the end of a gesture, before the geometry is compared.
    rect->recenterGeometry();
    expectNear(onScene(rect), { 50, 70, 150, 120 });
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.command(0)->text(), " mergeWith Resize     1.50,    2.00,5,0");
    stack.undo();
    // Undo applies the reciprocal scale: 1 / 1.5 is shown as 0.67 and 1 / 2 as 0.50.
    EXPECT_EQ(stack.command(0)->text(), "Undo Resize     0.67,    0.50 ,handle:5");
    expectNear(onScene(rect), before);
    stack.redo();
    EXPECT_EQ(stack.command(0)->text(), "Redo Resize     1.50,    2.00 ,handle:5");
    expectNear(onScene(rect), { 50, 70, 150, 120 });
}

// Runs once with a prior unflipped push in the same drag, so the merge path is used, and once with
// the flipped push alone.
TEST_F(UndoTest, FlippedResizeUndoesAboutTheMirroredHandle)
{
    GraphicsRectItem* rect = addRect({ 100, 100 });
    const QRectF before = onScene(rect);
    for (bool mergedDrag : { true, false }) {
        ++DrawTool::dragSequence;
        scene.markEditStart({ rect });
        const QPointF fixed = rect->oppositeHandlePos(5);
        // On the merged path the flipped push merges with this one.
        if (mergedDrag)
            stack.push(new ResizeShapeCommand(rect, 5, QPointF(1.2, 1.2)));
        rect->scaleFromHandle(5, -0.5, -0.5, fixed);
        stack.push(new ResizeShapeCommand(rect, 5, QPointF(-0.5, -0.5)));
        rect->recenterGeometry();
        // Scaling by -0.5 about the top-left corner (50, 70) gives a 50 by 30 rectangle that lies
        // left of and above that corner: (0, 40) to (50, 70).
        expectNear(onScene(rect), { 0, 40, 50, 30 });
        stack.undo();
        expectNear(onScene(rect), before);
        // After flipping both axes, handle 5 now sits where handle 1 was, so the command names
        // handle 1.
        EXPECT_TRUE(stack.command(stack.count() - 1)->text().endsWith("handle:1"));
        stack.clear();
    }
}

// Each press and release is one drag sequence, so the second drag of the same handle does not
// merge into the first.
TEST_F(UndoTest, TwoDragsOfOneHandleAreTwoSteps)
{
    GraphicsRectItem* rect = addRect({ 200, 200 });
    rect->setSelected(true);
    const QRectF before = onScene(rect);
    // (250, 230) is the rectangle's bottom-right corner. Dragging it 50 by 30 with the top-left
    // corner held gives 150 by 90.
    move({ 250, 230 });
    drag({ 250, 230 }, { 300, 260 });
    const QRectF afterFirst = onScene(rect);
    expectNear(afterFirst, { 150, 170, 150, 90 });
    move({ 300, 260 });
    drag({ 300, 260 }, { 350, 290 });
    // Two drags mean two commands, and each undo steps back one drag.
    ASSERT_EQ(stack.count(), 2);
    stack.undo();
    expectNear(onScene(rect), afterFirst);
    stack.undo();
    expectNear(onScene(rect), before);
}

// Moving a vertex with a grab point off its centre must put the vertex exactly where it was on
// undo.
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
    // The vertex ends exactly at the drop point, so the grab offset from its centre is not added
    // to it.
    drag({ 153, 132 }, { 170, 150 });
    EXPECT_EQ(area->scenePoints()[4], QPointF(170, 150));
    move({ 170, 150 });
    drag({ 170, 150 }, { 120, 160 });
    // As with resize, two separate drags of the control handle give two commands, not one merged
    // command.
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

// The command is built with the old angle and pushed after the rotation has been set; its text
// names the new angle in both directions.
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

// The add command remembers the position at push time, so redo puts the rectangle back at (120,
// 80) even after it was moved to (10, 10).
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
    // Pushing any command after an undo drops the undone add, and the QPointer going null shows
    // that dropping it deleted the shape.
    emit scene.itemMoved(next, QPointF(1, 1));
    EXPECT_TRUE(rect.isNull()) << "the discarded add freed its shape";

    // One taken off the scene before it was recorded has no scene to go back to.
    GraphicsRectItem* orphan = addRect({ 50, 50 });
    scene.removeItem(orphan);
    // With a null scene, the redo run by the push leaves the shape off every scene.
    stack.push(new AddShapeCommand(orphan, nullptr));
    EXPECT_EQ(orphan->scene(), nullptr);
}

// The delete command takes the current selection: three rectangles are removed and the unselected
// one stays.
TEST_F(UndoTest, DeleteThenUndoRestores)
{
    QList<GraphicsRectItem*> rects;
    for (int i = 0; i < 3; ++i) {
        rects.append(addRect({ 60.0 + 100 * i, 100 }));
        rects.last()->setSelected(true);
    }
    GraphicsRectItem* kept = addRect({ 200, 300 });
    // The count in the text is the number of selected items removed.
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

// Grouping and ungrouping are undone with the members' scene geometry kept exactly.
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
    // After the group is put back by redo, it still has its eight frame handles.
    EXPECT_EQ(group->handles().size(), 8u) << "the group keeps its handles";

    group->moveBy(5, 5);
    // The group's move of (5, 5) stays in each member's scene geometry through ungroup and through
    // its undo.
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

// Runs every edit on every shape kind, with a separate helper rectangle that the group edits join.
TEST_F(UndoExactTest, EveryCommandOnEveryShapeKindRestoresTheExactGeometry)
{
    QGraphicsItem* item = nullptr;
    QGraphicsItem* helper = nullptr;
    QGraphicsItemGroup* group = nullptr;
    const auto nothing = [] {};
    // Groups the shape under test with the helper, and stores the group so the ungroup edit and
    // the cleanup can reach it.
    const auto groupThem = [&] { group = scene.groupShapes({ item, helper }, true); };

    std::vector<Edit> edits {
        { "arrow keys", nothing,
            [&] {
                select(item);
                for (int i = 0; i < 3; ++i)
                    key(QEvent::KeyPress, Qt::Key_Right);
                // Three presses and a single release make one move command, as required by the
                // check for one entry on the stack.
                key(QEvent::KeyRelease, Qt::Key_Right);
            } },
        { "rotate", nothing,
            [&] {
                const double old = item->rotation();
                item->setRotation(33.3);
                stack.push(new RotateShapeCommand(item, old));
            } },
        { "remove", nothing,
            [&] {
                select(item);
                stack.push(new RemoveShapeCommand(&scene));
            } },
        { "add", [&] { scene.removeItem(item); },
            [&] {
                // The prepare step takes the item off the scene without recording that, so only
                // the re-add is on the stack.
                scene.addItem(item);
                stack.push(new AddShapeCommand(item, &scene));
            } },
        { "group", nothing,
            [&] {
                // Grouping happens inside the edit, so the group command captures the state before
                // the group existed.
                groupThem();
                stack.push(new GroupShapeCommand(group, &scene));
            } },
        { "ungroup",
            [&] {
                // The group is made and moved without being recorded, so the move is part of what
                // the ungroup must keep.
                groupThem();
                group->moveBy(3.3, 4.4);
            },
            [&] { stack.push(new UnGroupShapeCommand(group, &scene)); } },
    };
    for (int handle = 1; handle <= 8; ++handle) {
        // A plain stretch, and one past the opposite handle, which flips the shape.
        for (bool flip : { false, true }) {
            edits.push_back({ QStringLiteral("stretch %1%2").arg(handle).arg(flip ? " flipped" : ""), nothing,
                [&, handle, flip] {
                    const QPointF from = handleOnScene(item, handle);
                    // The handles opposite each other differ by four: handle 1 gives (1 + 3) % 8 +
                    // 1 = 5, and handle 6 gives 9 % 8 + 1 = 2.
                    const QPointF opposite = handleOnScene(item, (handle + 3) % 8 + 1);
                    // A flipped stretch drags past the opposite handle by 40% of the distance
                    // between the two, so the shape turns inside out; a plain stretch moves the
                    // handle by (17.3, 9.1).
                    dragHandle(item, handle, flip ? opposite + (opposite - from) * 0.4 : from + QPointF(17.3, 9.1));
                },
                handle });
        }
    }
    // Handles 9 to 14 are vertex or control handles; kinds without a given handle skip that edit.
    for (int handle = 9; handle <= 14; ++handle)
        edits.push_back({ QStringLiteral("control %1").arg(handle), nothing,
            [&, handle] { dragHandle(item, handle, handleOnScene(item, handle) + QPointF(-13.7, -8.2)); }, handle });

    for (const Kind& kind : kKinds) {
        std::vector<Edit> all = edits;
        // A drag move is added only for kinds with a grab point that lies inside the shape.
        if (!kind.grab.isNull())
            all.push_back({ "drag move", nothing, [&] {
                               select(item);
                               drag(kind.grab, kind.grab + QPointF(10.3, 7.7));
                           } });
        for (const Edit& edit : all) {
            const QString what = QStringLiteral("%1, %2").arg(kind.name, edit.name);
            // Clears any drag or hover state left over from the previous edit, so each shape
            // starts with a fresh gesture.
            DrawTool::resetGesture();
            item = kind.make(scene);
            // The helper is built again for each edit, so each round starts from the same two
            // items.
            helper = settle(scene, new GraphicsRectItem(QRect(-20, -10, 40, 20), false), { 300.7, 320.1 });
            group = nullptr;
            // Edits without a handle run on every kind. Handle edits run only on kinds whose
            // handles can reshape them and that have that handle.
            if (edit.handle == 0 || (kind.reshapes && toShape(item)->hasHandle(edit.handle))) {
                edit.prepare();
                // The before state is taken after prepare, so unrecorded setup is not part of what
                // undo must give back.
                const std::string before = (geometryText(item) + geometryText(helper)).toStdString();
                edit.run();
                expectExactRoundTrip({ item, helper }, before, what.toStdString());
            }
            stack.clear();
            // The scene frees what is on it; the rest is the test's.
            QGraphicsItem* offScene = group ? group : item;
            // Whatever is still on the scene is freed with the scene's items below; only an item
            // that is off the scene is deleted separately.
            if (offScene->scene())
                offScene = nullptr;
            // Only parentless items are collected, because deleting a group also deletes its
            // members, and deleting them twice would crash.
            QList<QGraphicsItem*> tops;
            for (QGraphicsItem* top : scene.items()) {
                if (!top->parentItem())
                    tops.append(top);
            }
            qDeleteAll(tops);
            delete offScene;
        }
    }
}
