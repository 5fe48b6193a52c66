/*
 * Tests the drawing scene that DrawSceneFixture provides. It covers arrow-key nudging of the
 * selection with one announcement per key release, the background grid and picture, and queries
 * for shapes by kind. It also checks that a double-click leaves texts uneditable, and covers the
 * arrange, spread and same-size commands. The tests read the fixture's moved and resized records
 * for item, offset, handle and scale. SceneTest adds helpers that place rectangles and areas at
 * scene spots and select two rectangles in whatever order the scene lists them.
 */
#include "DrawSceneFixture.h"
#include "SceneRender.h"

#include "drawkit/shapes/GraphicsItemGroup.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"

#include <QKeyEvent>

namespace {

class SceneTest : public DrawSceneFixture {
protected:
    // The key goes straight to the scene, so its own key handling runs without any view.
    void key(QEvent::Type type, int code)
    {
        QKeyEvent event(type, code, Qt::NoModifier);
        QCoreApplication::sendEvent(&scene, &event);
    }
    GraphicsPolygonItem* addArea(int flag, const QPointF& at)
    {
        auto* area = new GraphicsPolygonItem(flag);
        scene.addItem(area);
        // Three vertices form the smallest area that finishVertices keeps: a right triangle 40
        // wide and 30 tall.
        for (const QPointF& p : { at, at + QPointF(40, 0), at + QPointF(40, 30) })
            area->appendVertex(p);
        area->finishVertices({});
        return area;
    }
    GraphicsRectItem* addRect(const QRectF& onScene)
    {
        // The item's own rect starts at (0, 0) and its position carries the scene place; the int
        // casts cut sizes to whole units.
        auto* rect = new GraphicsRectItem(QRect(0, 0, int(onScene.width()), int(onScene.height())), false);
        scene.addItem(rect);
        rect->setPos(onScene.topLeft());
        return rect;
    }
    // Two selected rectangles. The reference is whichever the scene lists first
    // among its selection (an order Qt does not fix), so each is given its
    // place once the order is known.
    std::pair<GraphicsRectItem*, GraphicsRectItem*> selectPair(const QRectF& reference, const QRectF& other)
    {
        GraphicsRectItem* made[2] = { addRect({ 0, 0, 10, 10 }), addRect({ 0, 0, 10, 10 }) };
        for (GraphicsRectItem* rect : made)
            rect->setSelected(true);
        const bool firstIsReference = scene.selectedItems().first() == made[0];
        GraphicsRectItem* ref = firstIsReference ? made[0] : made[1];
        GraphicsRectItem* oth = firstIsReference ? made[1] : made[0];
        place(ref, reference);
        place(oth, other);
        return { ref, oth };
    }
    static void place(GraphicsRectItem* rect, const QRectF& onScene)
    {
        // A 10 by 10 rect stretched from handle 5 about (0, 0) by width / 10 and height / 10 takes
        // the target size. Recentring then centres it on the origin, so placing it at the target
        // centre lays it exactly on onScene. For (10, 40, 20, 40) the scales are 2 and 4 and the
        // position is (20, 60).
        rect->scaleFromHandle(5, onScene.width() / 10, onScene.height() / 10, QPointF());
        rect->recenterGeometry();
        rect->setPos(onScene.center());
    }
    // mapRectToScene returns the scene-aligned bounding box of the item's rect, which equals the
    // rect itself while the item is unrotated.
    static QRectF onScene(const GraphicsRectItem* rect) { return rect->mapRectToScene(rect->rect()); }
};

} // namespace

TEST_F(SceneTest, ArrowKeysMoveTheSelectionAndAnnounceOncePerRelease)
{
    GraphicsRectItem* first = addRect({ 10, 10, 20, 20 });
    GraphicsRectItem* second = addRect({ 50, 10, 20, 20 });
    first->setSelected(true);
    second->setSelected(true);
    // Each press moves every selected item by one unit at once, while the offset is gathered until
    // the release.
    for (int i = 0; i < 3; ++i)
        key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(first->pos(), QPointF(7, 10));
    EXPECT_EQ(second->pos(), QPointF(47, 10));
    key(QEvent::KeyRelease, Qt::Key_Left);
    ASSERT_EQ(moved.size(), 1u);
    // The single announcement names no item and carries the three presses summed.
    EXPECT_EQ(moved[0].item, nullptr);
    EXPECT_EQ(moved[0].offset, QPointF(-3, 0));

    struct Step {
        int key;
        QPointF offset;
    };
    const Step steps[] = { { Qt::Key_Up, { 0, -1 } }, { Qt::Key_Right, { 1, 0 } }, { Qt::Key_Down, { 0, 1 } } };
    for (const Step& step : steps) {
        moved.clear();
        key(QEvent::KeyPress, step.key);
        key(QEvent::KeyRelease, step.key);
        ASSERT_EQ(moved.size(), 1u) << step.key;
        EXPECT_EQ(moved[0].offset, step.offset) << step.key;
    }
    // Up then Down cancel out, and Right undoes one of the three Left presses: x 7 + 1 = 8, with y
    // back at 10.
    EXPECT_EQ(first->pos(), QPointF(8, 10));
}

TEST_F(SceneTest, OtherKeysAndAnEmptySelectionAnnounceNothing)
{
    GraphicsRectItem* rect = addRect({ 10, 10, 20, 20 });
    rect->setSelected(true);
    key(QEvent::KeyPress, Qt::Key_Left);
    // The Left press has still moved the item by one; only the announcement is lost.
    key(QEvent::KeyPress, Qt::Key_A);
    key(QEvent::KeyRelease, Qt::Key_A);
    EXPECT_TRUE(moved.empty()) << "another key in between drops the gathered offset";
    EXPECT_EQ(rect->pos(), QPointF(9, 10));

    // With nothing selected, an arrow moves nothing and its release announces nothing.
    rect->setSelected(false);
    key(QEvent::KeyPress, Qt::Key_Down);
    key(QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(rect->pos(), QPointF(9, 10));
    rect->setSelected(true);
    key(QEvent::KeyPress, Qt::Key_Up);
    key(QEvent::KeyRelease, Qt::Key_Up);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].offset, QPointF(0, -1)) << "the offset was reset by the empty release";
}

TEST_F(SceneTest, GridOverThePicture)
{
    QPixmap picture(100, 50);
    picture.fill(Qt::yellow);
    scene.setBackground(picture);
    const QImage image = renderScene(scene, scene.sceneRect());
    // Rows 61 to 79 lie between horizontal grid lines and below the picture; the lines are thin and dashed.
    std::vector<int> inkedColumns;
    // Only rows 61 to 79 are scanned, so horizontal lines and the picture, which ends at y 50, add
    // no ink; each inked column must be a vertical line.
    for (int x = 0; x < 400; ++x) {
        bool inked = false;
        for (int y = 61; y < 80 && !inked; ++y)
            inked = image.pixelColor(x, y) != QColor(Qt::white);
        if (inked)
            inkedColumns.push_back(x);
    }
    std::vector<int> expected;
    // Vertical lines fall every 20 units from 0, and the right edge at 399 is drawn solid.
    for (int x = 0; x < 400; x += 20)
        expected.push_back(x);
    expected.push_back(399); // the solid right edge
    EXPECT_EQ(inkedColumns, expected);
    EXPECT_NE(image.pixelColor(10, 399), QColor(Qt::white)) << "solid bottom edge";
    EXPECT_EQ(image.pixelColor(10, 398), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::yellow)) << "the picture, unscaled at (0, 0)";
    EXPECT_EQ(image.pixelColor(150, 30), QColor(Qt::white));
}

TEST_F(SceneTest, QueriesFindTopLevelShapesByKind)
{
    GraphicsPolygonItem* lowArea = addArea(0, { 10, 10 });
    GraphicsPolygonItem* highArea = addArea(0, { 100, 10 });
    // The higher z value puts highArea first in the query results.
    highArea->setZValue(1);
    GraphicsPolygonItem* shield = addArea(1, { 200, 10 });
    auto* line = new GraphicsLineItem();
    scene.addItem(line);
    line->appendVertex({ 10, 200 });
    line->appendVertex({ 100, 200 });
    auto* text = new GraphicsTextItem("2层");
    scene.addItem(text);
    GraphicsPolygonItem* grouped = addArea(0, { 10, 300 });
    auto* groupedText = new GraphicsTextItem("3层");
    scene.addItem(groupedText);
    // The grouped area is no longer top-level, so detectionAreas leaves it out, while textItems
    // still counts the grouped text.
    GraphicsItemGroup* group = scene.groupShapes({ grouped, groupedText }, true);
    ASSERT_TRUE(group->scene());

    EXPECT_EQ(scene.detectionAreas(), QList<GraphicsPolygonItem*>({ highArea, lowArea })) << "topmost first";
    EXPECT_EQ(scene.shieldingAreas(), QList<GraphicsPolygonItem*>({ shield }));
    EXPECT_EQ(scene.detectionLines(), QList<GraphicsLineItem*>({ line }));
    EXPECT_EQ(scene.textItems().size(), 2) << "texts count grouped or not";
    EXPECT_TRUE(scene.textItems().contains(groupedText));

    EXPECT_TRUE(scene.selectedDetectionAreas().isEmpty());
    shield->setSelected(true);
    line->setSelected(true);
    text->setSelected(true);
    EXPECT_TRUE(scene.selectedDetectionAreas().isEmpty());
    EXPECT_EQ(scene.selectedShieldingAreas(), QList<GraphicsPolygonItem*>({ shield }));
    EXPECT_EQ(scene.selectedDetectionLines(), QList<GraphicsLineItem*>({ line }));
    EXPECT_EQ(scene.selectedTextItems(), QList<GraphicsTextItem*>({ text }));
    // Deselects every selected item in one call.
    scene.setSelectedItemsSelected(false);
    EXPECT_TRUE(scene.selectedItems().isEmpty());
}

TEST_F(SceneTest, DoubleClickDoesNotEditAText)
{
    auto* text = new GraphicsTextItem("1层");
    scene.addItem(text);
    text->setPos(50, 50);
    // Sent straight to the scene, five units into the text placed at (50, 50).
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
    event.setScenePos({ 55, 55 });
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &event);
    EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(text->hasFocus());
    EXPECT_FALSE(text->isSelected());
}

TEST_F(SceneTest, ArrangeAgainstTheFirstSelected)
{
    struct Case {
        int kind;
        QRectF expected; // the other item's scene rectangle afterwards
    };
    // The reference (10, 40, 20, 40) has centre (20, 60), and the other item is 10 by 20. Vertical
    // centre sets the other's y to 60 - 10 = 50, horizontal centre its x to 20 - 5 = 15, bottom
    // its y to 80 - 20 = 60, and right its x to 30 - 10 = 20. Kind 12 leaves it in place.
    const Case cases[] = {
        { ArrangeTop, { 100, 40, 10, 20 } },
        { ArrangeVerticalCentre, { 100, 50, 10, 20 } },
        { ArrangeHorizontalCentre, { 15, 80, 10, 20 } },
        { ArrangeBottom, { 100, 60, 10, 20 } },
        { ArrangeLeft, { 10, 80, 10, 20 } },
        { ArrangeRight, { 20, 80, 10, 20 } },
        { ArrangeCentre, { 15, 50, 10, 20 } },
        { 12, { 100, 80, 10, 20 } },
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene and empty records, so no entries or positions carry
        // over.
        scene.clear();
        moved.clear();
        const auto [reference, other] = selectPair({ 10, 40, 20, 40 }, { 100, 80, 10, 20 });
        scene.arrangeSelected(c.kind);
        EXPECT_EQ(onScene(other), c.expected) << c.kind;
        EXPECT_EQ(onScene(reference), QRectF(10, 40, 20, 40)) << c.kind;
        // Only a moved other item is announced, once, with its scene shift; the reference stays
        // put in every case.
        const bool otherMoved = c.expected != QRectF(100, 80, 10, 20);
        ASSERT_EQ(moved.size(), otherMoved ? 1u : 0u) << c.kind;
        if (otherMoved) {
            EXPECT_EQ(moved[0].item, other);
            EXPECT_EQ(moved[0].offset, c.expected.topLeft() - QPointF(100, 80));
        }
    }
}

TEST_F(SceneTest, EdgesUseTheTruncatedCentre)
{
    GraphicsRectItem* reference = addRect({ 0, 0, 20, 41 });
    // A lone selected item is its own reference, so it is aligned to an edge derived from its own
    // truncated centre.
    reference->setSelected(true);
    scene.arrangeSelected(ArrangeTop);
    // The centre at y 20.5 truncates to 20: the reference itself moves up by 0.5.
    EXPECT_EQ(reference->pos(), QPointF(0, -0.5));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].offset, QPointF(0, -0.5));
}

TEST_F(SceneTest, SpreadLeavesEqualGaps)
{
    GraphicsRectItem* a = addRect({ 0, 0, 10, 10 });
    GraphicsRectItem* b = addRect({ 50, 20, 10, 10 });
    GraphicsRectItem* c = addRect({ 15, 40, 10, 10 });
    for (GraphicsRectItem* item : { a, b, c })
        item->setSelected(true);
    // Sorted by x, the order is a, c, b. The span runs from 0 to 60 and the widths sum to 30, so
    // each gap is 15 and c's left edge goes to 10 + 15 = 25.
    scene.arrangeSelected(SpreadHorizontally);
    EXPECT_EQ(a->pos(), QPointF(0, 0));
    EXPECT_EQ(c->pos(), QPointF(25, 40)) << "gap (60 - 30) / 2 = 15";
    EXPECT_EQ(b->pos(), QPointF(50, 20));
    // Every selected item is announced in sorted order, even a, whose offset is zero.
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[1].item, c);
    EXPECT_EQ(moved[1].offset, QPointF(10, 0));
    EXPECT_EQ(moved[0].offset, QPointF(0, 0));

    moved.clear();
    scene.arrangeSelected(SpreadVertically);
    // By y the order is a, b, c, and b already sits at 10 + 10 = 20, yet all three are still
    // announced.
    EXPECT_EQ(b->pos(), QPointF(50, 20)) << "spans 0 to 50 with gaps of 10";
    EXPECT_EQ(moved.size(), 3u);
}

TEST_F(SceneTest, SameSizeStretchesAboutTheOppositeHandle)
{
    const auto [reference, other] = selectPair({ 10, 10, 40, 30 }, { 100, 100, 20, 10 });
    // The other item is stretched from handle 4, the middle of its right edge, so its left edge
    // stays at 100 while its width doubles from 20 to 40. The stretch is recorded in resized, not
    // in moved.
    scene.arrangeSelected(SameWidth);
    EXPECT_EQ(onScene(other), QRectF(100, 100, 40, 10));
    ASSERT_EQ(resized.size(), 1u) << "the reference is as wide already";
    EXPECT_EQ(resized[0].item, other);
    EXPECT_EQ(resized[0].handle, 4);
    EXPECT_EQ(resized[0].scale, QPointF(2, 1));
    EXPECT_TRUE(moved.empty());

    scene.arrangeSelected(SameWidth);
    EXPECT_EQ(resized.size(), 1u) << "already as wide: nothing";

    // SameSize now changes only the height: handle 5, the bottom-right corner, keeps the top-left
    // at (100, 100) while the height goes from 10 to 30.
    scene.arrangeSelected(SameSize);
    EXPECT_EQ(onScene(other), QRectF(100, 100, 40, 30));
    ASSERT_EQ(resized.size(), 2u);
    EXPECT_EQ(resized[1].handle, 5);
    EXPECT_EQ(resized[1].scale, QPointF(1, 3));
    EXPECT_EQ(onScene(reference), QRectF(10, 10, 40, 30));
}

TEST_F(SceneTest, LinesAndTextsAreNotStretched)
{
    // Whichever comes first: a line has no frame handles, and a line or text no size to stretch to.
    GraphicsRectItem* rect = addRect({ 10, 10, 40, 30 });
    auto* line = new GraphicsLineItem();
    scene.addItem(line);
    line->appendVertex({ 200, 200 });
    line->appendVertex({ 220, 200 });
    auto* text = new GraphicsTextItem("1层");
    scene.addItem(text);
    for (QGraphicsItem* item :
        { static_cast<QGraphicsItem*>(rect), static_cast<QGraphicsItem*>(line), static_cast<QGraphicsItem*>(text) })
        item->setSelected(true);
    // All three same-size kinds run in turn, and none may record a stretch.
    for (int kind : { SameWidth, SameHeight, SameSize })
        scene.arrangeSelected(kind);
    EXPECT_TRUE(resized.empty());
    EXPECT_EQ(line->scenePoints(), QPolygonF(QVector<QPointF>({ { 200, 200 }, { 220, 200 } })));
    EXPECT_EQ(onScene(rect), QRectF(10, 10, 40, 30));
}

TEST_F(SceneTest, UngroupKeepsScenePositions)
{
    GraphicsRectItem* a = addRect({ 10, 10, 40, 20 });
    GraphicsRectItem* b = addRect({ 100, 60, 20, 30 });
    GraphicsItemGroup* group = scene.groupShapes({ a, b }, true);
    group->setRotation(30);
    const QRectF aBefore = a->sceneBoundingRect();
    const QRectF bBefore = b->sceneBoundingRect();
    // Counted while grouped, so the total includes the group and its handles.
    const int itemsBefore = scene.items().size();
    // Ungrouping returns each member to the top level with its scene geometry unchanged, despite
    // the group's 30-degree turn, and leaves both selected.
    scene.ungroupShapes(group);
    EXPECT_EQ(a->parentItem(), nullptr);
    EXPECT_EQ(b->parentItem(), nullptr);
    EXPECT_EQ(a->sceneBoundingRect(), aBefore);
    EXPECT_EQ(b->sceneBoundingRect(), bBefore);
    EXPECT_TRUE(a->isSelected() && b->isSelected());
    EXPECT_EQ(scene.items().size(), itemsBefore - 9) << "the group leaves with its eight handles";
}
