// The detection page's drawing surface and the passenger-flow region: keys
// and undo of the editor, what a new picture or another device leaves, the
// region's unit conversion and its one drag per arming.
#include "devicesettings/pages/DetectEdit.h"
#include "devicesettings/pages/QDrawRegionWgt.h"
#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsPolygonItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/tools/DrawTool.h"
#include "drawkit/view/DrawView.h"
#include "tests/drawkit/SceneMouse.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture around a bare DetectEdit that is never shown; the static DrawTool state is reset on
// entry and on exit, as in the page tests.
class RegionEditorTest : public ::testing::Test {
protected:
    RegionEditorTest() { DrawTool::resetGesture(); }
    ~RegionEditorTest() override { DrawTool::resetGesture(); }

    // A detection area drawn with the polygon tool, as the user draws it.
    GraphicsPolygonItem* drawArea(const QList<QPointF>& corners)
    {
        // The tool is armed directly, without the page's buttons; the right press and release at
        // the last corner close the polygon.
        DrawTool::currentShape = 7;
        DrawTool::areaType = 0;
        for (const QPointF& at : corners) {
            mouse.move(at);
            mouse.click(at);
        }
        mouse.press(corners.last(), Qt::RightButton);
        mouse.release(corners.last(), Qt::RightButton);
        // value(0) returns null when no detection area exists, so callers can assert on the
        // result.
        return editor.scene()->detectionAreas().value(0);
    }

    DetectEdit editor;
    SceneMouse mouse { *editor.scene() };
};

const QList<QPointF> kTriangle = { { 100, 100 }, { 200, 100 }, { 150, 180 } };

TEST_F(RegionEditorTest, StartsAsAnEmptySquareAndRecordsEachShape)
{
    // The empty editor's scene defaults to a 400×400 square before any picture is set.
    EXPECT_EQ(editor.scene()->sceneRect(), QRectF(0, 0, 400, 400));
    EXPECT_EQ(editor.scene()->items().size(), 0);
    GraphicsPolygonItem* area = drawArea(kTriangle);
    ASSERT_TRUE(area);
    EXPECT_EQ(editor.undoStack()->count(), 1);
    EXPECT_TRUE(editor.view()->isModified());
    editor.undoStack()->undo();
    EXPECT_TRUE(editor.scene()->detectionAreas().isEmpty());
    editor.undoStack()->redo();
    EXPECT_EQ(editor.scene()->detectionAreas().size(), 1);
}

TEST_F(RegionEditorTest, UndoAndRedoKeysNeedExactlyCtrlWhileDeleteTakesAnyModifiers)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int areasAfter; // starting from one drawn area
    };
    // Undo needs exactly Ctrl, so adding Shift or Alt, or pressing plain Z, leaves the area;
    // Delete removes the selected area whatever modifiers are held.
    const std::vector<Case> cases = {
        { "Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, 0 },
        { "Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1 },
        { "Alt+Ctrl+Z", Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, 1 },
        { "Z", Qt::Key_Z, Qt::NoModifier, 1 },
        { "Ctrl+Y after nothing undone", Qt::Key_Y, Qt::ControlModifier, 1 },
        { "Delete", Qt::Key_Delete, Qt::NoModifier, 0 },
        { "Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, 0 },
        { "Ctrl+Alt+Delete", Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // clearAll empties the history too, so each case's Ctrl+Z can only undo its own area.
        editor.clearAll();
        GraphicsPolygonItem* area = drawArea(kTriangle);
        ASSERT_TRUE(area);
        area->setSelected(true);
        QTest::keyClick(&editor, c.key, c.modifiers);
        EXPECT_EQ(editor.scene()->detectionAreas().size(), c.areasAfter);
    }
    // Ctrl+Y redoes what Ctrl+Z undid; Ctrl+Shift+Y does not.
    editor.clearAll();
    drawArea(kTriangle);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Y must not redo, so the area stays undone until plain Ctrl+Y.
    QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.scene()->detectionAreas().size(), 0);
    QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor.scene()->detectionAreas().size(), 1);
}

TEST_F(RegionEditorTest, AnAreaStillBeingDrawnIsNeverCountedNorRecorded)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each of these keys drops the unfinished polygon without touching the history.
    const Case drops[] = {
        { "Delete", Qt::Key_Delete, Qt::NoModifier },
        { "Escape", Qt::Key_Escape, Qt::NoModifier },
        { "Ctrl+Z", Qt::Key_Z, Qt::ControlModifier },
    };
    for (const Case& c : drops) {
        SCOPED_TRACE(c.name);
        editor.clearAll();
        drawArea(kTriangle);
        ASSERT_EQ(editor.undoStack()->count(), 1);
        // The selection is cleared so that Delete finds no finished shape to remove and can only
        // affect the unfinished one.
        editor.scene()->clearSelection(); // as the page's draw buttons leave it
        DrawTool::currentShape = 7;
        for (const QPointF& at : { QPointF(250, 250), QPointF(330, 260), QPointF(300, 340) }) {
            mouse.move(at);
            mouse.click(at);
        }
        // The pointer moves after the third click, so the polygon is still unfinished with a
        // following edge.
        mouse.move({ 280, 390 });
        EXPECT_EQ(editor.scene()->detectionAreas().size(), 1) << "only the finished one";
        const int itemsWhileDrawing = editor.scene()->items().size();
        QTest::keyClick(&editor, c.key, c.modifiers);
        EXPECT_LT(editor.scene()->items().size(), itemsWhileDrawing) << "the unfinished area is gone";
        EXPECT_EQ(editor.scene()->detectionAreas().size(), 1);
        EXPECT_EQ(editor.undoStack()->count(), 1) << "no step for it";
        // Index 1 means dropping the unfinished area undid nothing, even when the key was Ctrl+Z.
        EXPECT_EQ(editor.undoStack()->index(), 1) << "and the finished area's step still done";
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(editor.scene()->detectionAreas().isEmpty()) << "the next undo takes the finished area";
        // The tool is back at selection (0) by this point.
        EXPECT_EQ(DrawTool::currentShape, 0);
    }

    // Another tool first ends the area: finished, it is one step, with only
    // the clicked corners, wherever the pointer went after the last click.
    editor.clearAll();
    DrawTool::currentShape = 7;
    const QPolygonF clicked({ { 100, 100 }, { 300, 100 }, { 300, 300 } });
    for (const QPointF& at : clicked) {
        mouse.move(at);
        mouse.click(at);
    }
    // The pointer ends at (420, 20), which lies outside the 400×400 scene.
    mouse.move({ 420, 20 });
    // Switching to shape 2 closes the polygon as one step with the three clicked corners only.
    editor.setDrawShape(2);
    EXPECT_EQ(editor.undoStack()->count(), 1);
    ASSERT_EQ(editor.scene()->detectionAreas().size(), 1);
    EXPECT_EQ(editor.scene()->detectionAreas().value(0)->scenePoints(), clicked);
}

TEST_F(RegionEditorTest, DeleteAnnouncesEachShapeBeforeRemovingWhileRemoveItemDoesNot)
{
    auto* label = new GraphicsTextItem(QStringLiteral("3层"));
    editor.scene()->addItem(label);
    // itemAdded is emitted by hand after addItem; the editor records the label's addition as a
    // step when it sees that signal.
    emit editor.scene()->itemAdded(label);
    QSignalSpy announced(label, &GraphicsTextItem::signalDeleteItem);

    editor.view()->setModified(false);
    // The one step counted is the label's addition; deleteItem with nothing selected marks the
    // view modified but pushes nothing.
    editor.deleteItem();
    EXPECT_TRUE(editor.view()->isModified()) << "even with nothing selected";
    EXPECT_EQ(editor.undoStack()->count(), 1) << "and no step for it";

    // removeItem takes the label off without announcing it, yet it is undoable: the undo puts the
    // label back on the scene.
    editor.removeItem(label);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(label->scene(), nullptr);
    editor.undoStack()->undo();
    ASSERT_EQ(label->scene(), editor.scene());

    bool onSceneWhenAnnounced = false;
    // Records whether the label is still in the scene at the moment it is announced.
    QObject::connect(
        label, &GraphicsTextItem::signalDeleteItem, [&] { onSceneWhenAnnounced = label->scene() == editor.scene(); });
    label->setSelected(true);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(onSceneWhenAnnounced);
    // The Delete key announces the label once, while it is still in the scene, and only then
    // removes it.
    EXPECT_EQ(label->scene(), nullptr);
}

TEST_F(RegionEditorTest, ANullPictureResetsTheZoomButKeepsTheLastPicture)
{
    QPixmap picture(640, 360);
    picture.fill(Qt::darkCyan);
    editor.setPicture(picture);
    EXPECT_EQ(editor.scene()->sceneRect(), QRectF(0, 0, 640, 360));
    // Scaling and rotation give the view a non-identity transform that the null picture must
    // reset.
    editor.view()->scale(2, 2);
    editor.view()->rotate(30);
    editor.setPicture(QPixmap());
    EXPECT_TRUE(editor.view()->transform().isIdentity());
    // The null picture did not replace the last picture, so the rect keeps the 640×360 size.
    EXPECT_EQ(editor.scene()->sceneRect(), QRectF(0, 0, 640, 360));
}

TEST_F(RegionEditorTest, ClearingForAnotherDeviceLeavesNoShapeHistoryOrPicture)
{
    QPixmap picture(640, 360);
    picture.fill(Qt::darkCyan);
    editor.setPicture(picture);
    GraphicsPolygonItem* area = drawArea(kTriangle);
    ASSERT_TRUE(area);
    // removeItem pushes a step, so the area now lives only in the undo stack.
    editor.removeItem(area); // kept only by the history now
    drawArea({ { 10, 10 }, { 60, 10 }, { 60, 60 } });
    DrawTool::currentShape = 7;
    // One click with the area tool starts a polygon that is still unfinished when clearAll runs.
    mouse.click({ 300, 300 }); // a shape still being drawn
    editor.clearAll();
    EXPECT_EQ(editor.scene()->items().size(), 0);
    // clearAll also discards the history, which held the removed area, and resets the picture rect
    // and the tool.
    EXPECT_EQ(editor.undoStack()->count(), 0);
    EXPECT_EQ(editor.scene()->sceneRect(), QRectF(0, 0, 400, 400));
    EXPECT_EQ(DrawTool::currentShape, 0);
    // The tool starts a new shape rather than going on with the deleted one.
    drawArea(kTriangle);
    EXPECT_EQ(editor.scene()->detectionAreas().size(), 1);
    // Three points show that the tool started a new polygon instead of continuing the dropped one
    // from (300, 300).
    EXPECT_EQ(editor.scene()->detectionAreas().value(0)->points().size(), 3);
}

TEST(RegionWidget, RegionsConvertBetweenUnitsAndPixels)
{
    struct Case {
        QRect given;
        QPoint anchor;
        QPoint cursor;
        QRect back;
    };
    // Worked for the first case: 100 units × 389/1000 = 38.9 and 100 × 244/1000 = 24.4 give anchor
    // (38, 24), and (300, 300) gives cursor (116, 73). Back, 38 × 1000/389 ≈ 97.7 and 24 ×
    // 1000/244 ≈ 98.4 give (97, 98), and the cursor gives (298, 299); a rect from (97, 98) to
    // (298, 299) inclusive is 202 wide and 202 high. A zero region reads back as 1×1 for the same
    // reason.
    const std::vector<Case> cases = {
        { { 100, 100, 200, 200 }, { 38, 24 }, { 116, 73 }, { 97, 98, 202, 202 } },
        { { 0, 0, 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0, 1, 1 } },
        { { 0, 0, 1000, 1000 }, { 0, 0 }, { 389, 244 }, { 0, 0, 1001, 1001 } },
    };
    QDrawRegionWgt region;
    // The widget is 389×244 pixels, and the full unit range 0 to 1000 maps onto that size.
    region.setFixedSize(389, 244);
    for (const Case& c : cases) {
        region.setRegion(c.given.x(), c.given.y(), c.given.width(), c.given.height());
        EXPECT_EQ(region.anchor(), c.anchor);
        EXPECT_EQ(region.cursor(), c.cursor);
        EXPECT_EQ(region.getRegion(), c.back);
    }
}

TEST(RegionWidget, OneDragPerArmingClampedToTheWidget)
{
    QDrawRegionWgt region;
    region.setFixedSize(389, 244);
    region.show();
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&region, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&region, &move);
        QTest::mouseRelease(&region, Qt::LeftButton, Qt::NoModifier, to);
    };
    drag({ 10, 10 }, { 100, 100 });
    // An unarmed drag changes nothing; an unset region reads back as (0, 0, 1, 1).
    EXPECT_EQ(region.getRegion(), QRect(0, 0, 1, 1)) << "not armed";

    region.enableDrawing();
    // Dragging up and to the left keeps the signed size, so width and height are negative.
    // normalizedRegion gives the corners in units: (50, 40) becomes (128, 163), and (200, 150)
    // becomes (514, 614).
    drag({ 200, 150 }, { 50, 40 });
    const QRect upLeft = region.getRegion();
    EXPECT_LT(upLeft.width(), 0);
    EXPECT_LT(upLeft.height(), 0);
    EXPECT_EQ(region.normalizedRegion(), QRect(QPoint(128, 163), QPoint(514, 614)));

    // Each arming allows one drag; a drag without a new arming leaves the region as it was.
    drag({ 10, 10 }, { 100, 100 });
    EXPECT_EQ(region.getRegion(), upLeft) << "a second drag needs a new arming";

    region.enableDrawing();
    drag({ 10, 10 }, { 500, 300 });
    // A point beyond the widget is clamped to (388, 243), while exactly (389, 244) is kept as it
    // is, and negative points clamp to (0, 0).
    EXPECT_EQ(region.cursor(), QPoint(388, 243));
    region.enableDrawing();
    drag({ 10, 10 }, { 389, 244 });
    EXPECT_EQ(region.cursor(), QPoint(389, 244)) << "the edge itself stays";
    region.enableDrawing();
    drag({ 10, 10 }, { -5, -5 });
    EXPECT_EQ(region.cursor(), QPoint(0, 0));
}

} // namespace
