/*
 * Tests for the text shape and the item group. A text keeps its font, colour and flags and ignores
 * every reshaping call. A group recentres without moving its members, stretches each member about
 * one point starting from its recentred geometry, hands selection to its outermost group, leaves
 * out items that already belong to a group, finds common ancestors and duplicates its members.
 */
#include "drawkit/shapes/GraphicsItemGroup.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/shapes/SizeHandleRect.h"

#include <QGraphicsScene>
#include <gtest/gtest.h>

namespace {

// Edges are compared to within 1e-6 because scaling passes through floating-point transforms.
void expectNear(const QRectF& actual, const QRectF& expected, const char* what = "")
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-6) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-6) << what;
    EXPECT_NEAR(actual.right(), expected.right(), 1e-6) << what;
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 1e-6) << what;
}

// Maps the shape's rectangle through its whole transform chain, including a parent group.
QRectF sceneRectOf(const GraphicsRectItem* shape)
{
    return shape->mapRectToScene(shape->rect());
}

// Two rectangles on a scene, at scene (10, 10, 40, 20) and (70, 50, 20, 30), grouped.
struct TwoInAGroup {
    QGraphicsScene scene;
    GraphicsRectItem* left = new GraphicsRectItem(QRect(0, 0, 40, 20), false);
    GraphicsRectItem* right = new GraphicsRectItem(QRect(0, 0, 20, 30), false);
    // The union of both members in scene terms runs from 10..90 across and 10..80 down, so the
    // group is 80 x 70.
    GraphicsItemGroup* group;

    TwoInAGroup()
    {
        scene.addItem(left);
        scene.addItem(right);
        left->setPos(10, 10);
        right->setPos(70, 50);
        group = GraphicsItemGroup::groupItems({ left, right });
        scene.addItem(group);
        group->recenterGeometry();
    }
};

} // namespace

TEST(GraphicsTextItem, Defaults)
{
    QGraphicsScene scene;
    auto* text = new GraphicsTextItem("3层");
    scene.addItem(text);
    EXPECT_EQ(text->text(), "3层");
    EXPECT_EQ(text->font().family(), "Microsoft YaHei");
    EXPECT_EQ(text->font().pixelSize(), 16);
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(text->defaultTextColor(), QColor(Qt::green));
    EXPECT_EQ(text->flags(), QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(text->shapeKind(), 10);
    // The eight handles exist but are never shown.
    ASSERT_EQ(text->handles().size(), 8u);
    text->setSelected(true);
    EXPECT_TRUE(text->isSelected());
    EXPECT_FALSE(text->handles()[0]->isVisible()) << "a text never shows its handles";
}

TEST(GraphicsTextItem, NewTextAndNoReshaping)
{
    GraphicsTextItem text("1层");
    const QRectF shortBounds = text.boundingRect();
    // Handle 5 sits at the bottom-right of the bounds. It stays put when longer text widens them.
    const QPointF handle5 = text.handlePos(5);
    EXPECT_EQ(handle5, shortBounds.bottomRight());
    text.setText("12345层");
    EXPECT_EQ(text.text(), "12345层");
    EXPECT_GT(text.boundingRect().width(), shortBounds.width());
    EXPECT_EQ(text.handlePos(5), handle5) << "handles stay where they were";

    const QRectF bounds = text.boundingRect();
    // Scaling, moving control point 9 and recentring all leave the bounds and position as they
    // were.
    text.scaleFromHandle(5, 2, 2, {});
    text.moveControlPoint(9, { 100, 100 });
    text.recenterGeometry();
    EXPECT_EQ(text.boundingRect(), bounds);
    EXPECT_EQ(text.pos(), QPointF());
    EXPECT_EQ(text.duplicate(), nullptr);
}

TEST(GraphicsItemGroup, RecentreKeepsMembersInPlace)
{
    TwoInAGroup fixture;
    GraphicsItemGroup* group = fixture.group;
    expectNear(sceneRectOf(fixture.left), { 10, 10, 40, 20 }, "left");
    expectNear(sceneRectOf(fixture.right), { 70, 50, 20, 30 }, "right");
    expectNear(group->mapRectToScene(group->itemsRect()), { 10, 10, 80, 70 });
    // The transform origin is the centre of the members' rectangle.
    EXPECT_EQ(group->transformOriginPoint(), group->itemsRect().center());
    EXPECT_EQ(group->width(), 80);
    EXPECT_EQ(group->height(), 70);
    EXPECT_EQ(group->initialRect(), group->itemsRect());
    EXPECT_EQ(group->members().size(), 2) << "handles are no members";
    EXPECT_EQ(fixture.left->rect(), QRectF(0, 0, 40, 20)) << "a member keeps its own coordinates";

    // A second recentre changes nothing.
    group->recenterGeometry();
    expectNear(group->mapRectToScene(group->itemsRect()), { 10, 10, 80, 70 });
}

TEST(GraphicsItemGroup, StretchScalesEveryMemberAboutTheSamePoint)
{
    TwoInAGroup fixture;
    GraphicsItemGroup* group = fixture.group;
    const QRectF initial = group->initialRect();
    // The handle opposite 5 lies at scene (10, 10), the group's top-left corner.
    const QPointF origin = group->oppositeHandlePos(5);
    const QPointF sceneOrigin = group->mapToScene(origin);
    EXPECT_EQ(sceneOrigin, QPointF(10, 10));
    // Doubling about (10, 10) makes the left member 10, 10, 80, 40. The right member's offset (60,
    // 40) doubles to (120, 80), so it sits at 130, 90 with size 40 x 60.
    group->scaleFromHandle(5, 2, 2, origin);
    expectNear(group->itemsRect(), scaleAbout(origin, 2, 2).mapRect(initial));
    EXPECT_EQ(group->width(), 160);
    expectNear(sceneRectOf(fixture.left), { 10, 10, 80, 40 }, "left");
    expectNear(sceneRectOf(fixture.right), { 130, 90, 40, 60 }, "right");
    // A stretch always starts from the recentred geometry.
    group->scaleFromHandle(4, 1.5, 3, origin);
    expectNear(group->mapRectToScene(group->itemsRect()), { 10, 10, 120, 70 });
    expectNear(sceneRectOf(fixture.right), { 100, 50, 30, 30 }, "right");
}

TEST(GraphicsItemGroup, SelectionAndNesting)
{
    TwoInAGroup fixture;
    fixture.group->setSelected(true);
    EXPECT_TRUE(fixture.group->handles()[4]->isVisible());
    EXPECT_EQ(fixture.group->handlePos(5), fixture.group->itemsRect().bottomRight());
    EXPECT_FALSE(fixture.left->handles()[4]->isVisible()) << "members show no handles of their own";

    // Selecting a group inside a group selects the outer one.
    auto* outer = GraphicsItemGroup::groupItems({ fixture.group });
    fixture.scene.addItem(outer);
    // Once the group is nested, its own handles are hidden.
    EXPECT_FALSE(fixture.group->handles()[4]->isVisible());
    fixture.group->setSelected(true);
    EXPECT_TRUE(outer->handles()[4]->isVisible());
    EXPECT_FALSE(fixture.group->handles()[4]->isVisible());
    EXPECT_EQ(fixture.scene.selectedItems(), QList<QGraphicsItem*>({ outer }));
}

TEST(GraphicsItemGroup, GroupingLeavesGroupedItemsOut)
{
    QGraphicsScene scene;
    QList<QGraphicsItem*> shapes;
    for (int i = 0; i < 3; ++i) {
        shapes.append(new GraphicsRectItem(QRect(0, 0, 10, 10), false));
        scene.addItem(shapes.last());
        shapes.last()->setPos(i * 20, 0);
    }
    // A selected item loses its selection when it is grouped, and the new group has no parent.
    shapes[1]->setSelected(true);
    GraphicsItemGroup* three = GraphicsItemGroup::groupItems(shapes);
    EXPECT_EQ(three->parentItem(), nullptr);
    EXPECT_EQ(three->members().size(), 3);
    EXPECT_FALSE(shapes[1]->isSelected());

    auto* fourth = new GraphicsRectItem(QRect(0, 0, 10, 10), false);
    scene.addItem(fourth);
    // shapes[0] already belongs to three, so the new group takes only fourth and shapes[0] stays
    // where it was.
    GraphicsItemGroup* other = GraphicsItemGroup::groupItems({ fourth, shapes[0] });
    EXPECT_EQ(other->members(), QList<QGraphicsItem*>({ fourth }));
    EXPECT_EQ(shapes[0]->parentItem(), three);
    delete other;
    delete three;
}

TEST(GraphicsItemGroup, CommonAncestor)
{
    // Root lives on the stack and deletes its children. Cases: two leaves under one branch give
    // the branch, a deeper and a shallower leaf give the root, and an unrelated item gives
    // nullptr. A single item, or a first item that has no parent, also gives nullptr.
    QGraphicsRectItem root;
    auto* branch = new QGraphicsRectItem(&root);
    auto* leafA = new QGraphicsRectItem(branch);
    auto* leafB = new QGraphicsRectItem(branch);
    auto* leafC = new QGraphicsRectItem(&root);
    QGraphicsRectItem loose;
    EXPECT_EQ(GraphicsItemGroup::commonAncestor({ leafA, leafB }), branch);
    EXPECT_EQ(GraphicsItemGroup::commonAncestor({ leafA, leafC }), &root);
    EXPECT_EQ(GraphicsItemGroup::commonAncestor({ leafA, &loose }), nullptr);
    EXPECT_EQ(GraphicsItemGroup::commonAncestor({ leafA }), nullptr) << "a single item";
    EXPECT_EQ(GraphicsItemGroup::commonAncestor({ &root, leafA }), nullptr) << "a first item without parent";
}

TEST(GraphicsItemGroup, CopyHoldsCopiesOfTheMembers)
{
    TwoInAGroup fixture;
    // The copy is never added to a scene, so its scene rect comes from its own transform alone. It
    // matches the original's 10, 10, 80, 70 and sits 0.1 higher in z.
    std::unique_ptr<QGraphicsItem> copy(fixture.group->duplicate());
    auto* group = dynamic_cast<GraphicsItemGroup*>(copy.get());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->members().size(), 2);
    EXPECT_EQ(group->width(), 80);
    expectNear(group->mapRectToScene(group->itemsRect()), { 10, 10, 80, 70 });
    EXPECT_DOUBLE_EQ(group->zValue(), fixture.group->zValue() + 0.1);
}
