// The thrown-object detection page: its buttons with scripted answers to
// their questions, the floor rows and their labels, and what a second device
// finds on the page.
#include "devicesettings/pages/DetectEdit.h"
#include "devicesettings/pages/WgtDetectInfo.h"
#include "devicesettings/pages/WgtFloorEdit.h"
#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsPolygonItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/tools/DrawTool.h"
#include "tests/drawkit/SceneMouse.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/TipWatcher.h"
#include "uikit/QShawdeWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUndoStack>
#include <QValidator>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture around one shown detection page. Members are built in declaration order, so boxes and
// tips exist before the page can ask or tip, and mouse is built last from the page's scene. boxes
// records each question's text and answers from its script; tips records each tip's text.
class DetectPageTest : public ::testing::Test {
protected:
    // DrawTool state is static and read as class members such as currentShape, so it is shared by
    // every test; the gesture is reset on entry and on exit so a tool armed in one test cannot
    // leak into the next.
    DetectPageTest()
    {
        DrawTool::resetGesture();
        page.resize(804, 641);
        // The page is shown because the tab and shade tests read isVisible, which stays false for
        // widgets that were never shown.
        page.show();
    }
    ~DetectPageTest() override { DrawTool::resetGesture(); }

    DrawScene* scene() { return page.editor()->scene(); }
    QUndoStack* history() { return page.editor()->undoStack(); }
    // Buttons are found by object name, so renaming one in the page breaks these tests; click()
    // emits clicked synchronously, so its effects can be checked on the next line.
    void click(const char* button) { page.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

    // Arms a tool with its button and draws through the points; a right press ends a polygon.
    void draw(const char* button, const QList<QPointF>& points)
    {
        click(button);
        // Shape 2 is the value the line button arms (see the first test's cases): the line is one
        // drag from the first to the last point, and any middle points are ignored.
        if (DrawTool::currentShape == 2) {
            mouse.drag(points.first(), points.last());
            return;
        }
        // Any other tool gets a move and a left click per point, so the pointer-following edge
        // sits on the point before it is fixed.
        for (const QPointF& at : points) {
            mouse.move(at);
            mouse.click(at);
        }
        mouse.press(points.last(), Qt::RightButton);
        mouse.release(points.last(), Qt::RightButton);
    }
    // Worked: at (50, 50) the triangle's corners are (50,50), (90,50) and (70,80).
    void drawArea(const char* button, QPointF at) { draw(button, { at, at + QPointF(40, 0), at + QPointF(20, 30) }); }
    QStringList floorLabels()
    {
        // A row without a label yields "-", so it shows up in the list instead of silently
        // shortening it.
        QStringList labels;
        for (WgtFloorEdit* row : page.floorEdits())
            labels << (row->textItem() ? row->textItem()->text() : QStringLiteral("-"));
        return labels;
    }
    QStringList rowIndexes()
    {
        QStringList indexes;
        // Each row's index label, e.g. "1." for the first row.
        for (WgtFloorEdit* row : page.floorEdits())
            indexes << row->findChild<QLabel*>(QStringLiteral("m_pLabelText"))->text();
        return indexes;
    }

    vntest::BoxAnswerer boxes;
    vntest::TipWatcher tips;
    WgtDetectInfo page;
    SceneMouse mouse { *scene() };
};

TEST_F(DetectPageTest, DrawButtonsAskBeforeReplacingAndRemoveAsOneStepPerShape)
{
    // shapeArmed -1 means the button arms nothing, so currentShape must still be 0 (selection);
    // stepsAdded counts undo steps pushed by the click alone.
    struct Case {
        const char* name;
        std::vector<bool> answers;
        const char* button;
        int shapeArmed; // -1: unchanged (0, selection)
        int areas, lines, questions, stepsAdded;
    };
    // Each case starts with one detection area and one line drawn.
    const std::vector<Case> cases = {
        { "redraw area confirmed", { true }, "m_pBtnAreaDraw", 7, 0, 1, 1, 1 },
        { "redraw area cancelled", { false }, "m_pBtnAreaDraw", -1, 1, 1, 1, 0 },
        { "redraw line confirmed", { true }, "m_pBtnLineDraw", 2, 1, 0, 1, 1 },
        { "redraw line cancelled", { false }, "m_pBtnLineDraw", -1, 1, 1, 1, 0 },
        { "delete with nothing selected", {}, "m_pBtnDeleteDraw", -1, 1, 1, 0, 0 },
    };
    // Each case rebuilds the same start: clearAll, then one area and one line, with the area
    // selected so the test can check that the buttons drop the selection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.editor()->clearAll();
        drawArea("m_pBtnAreaDraw", { 50, 50 });
        draw("m_pBtnLineDraw", { { 20, 300 }, { 300, 300 } });
        ASSERT_EQ(scene()->detectionAreas().size(), 1);
        ASSERT_EQ(scene()->detectionLines().size(), 1);
        scene()->detectionAreas().first()->setSelected(true);
        // With nothing selected the delete button has nothing to remove, so it asks nothing and
        // pushes no step.
        if (c.button == std::string("m_pBtnDeleteDraw"))
            scene()->clearSelection();
        boxes.texts.clear();
        boxes.script({ c.answers.begin(), c.answers.end() });
        // The history still holds the two drawing steps of this case, so only the difference is
        // compared.
        const int steps = history()->count();
        click(c.button);
        // Worked for "redraw area confirmed": the yes answer removes the old area as one step,
        // arms shape 7, keeps the line, and exactly one question was asked.
        EXPECT_EQ(DrawTool::currentShape, c.shapeArmed < 0 ? 0 : c.shapeArmed);
        EXPECT_EQ(scene()->detectionAreas().size(), c.areas);
        EXPECT_EQ(scene()->detectionLines().size(), c.lines);
        EXPECT_EQ(boxes.texts.size(), c.questions);
        EXPECT_EQ(history()->count(), steps + c.stepsAdded);
        EXPECT_TRUE(scene()->selectedItems().isEmpty()) << "the draw buttons clear the selection first";
        // clearAll does not disarm a tool armed by a confirmed redraw, so the next case's drawing
        // would otherwise start from that tool.
        DrawTool::resetGesture();
    }
}

TEST_F(DetectPageTest, QuestionsNameWhatTheyReplaceAndDeleteTakesEverySelectedShape)
{
    drawArea("m_pBtnAreaDraw", { 50, 50 });
    draw("m_pBtnLineDraw", { { 20, 300 }, { 300, 300 } });
    // Two no answers: each button asks once, the texts come in click order, and neither shape is
    // removed.
    boxes.script({ false, false });
    click("m_pBtnAreaDraw");
    click("m_pBtnLineDraw");
    EXPECT_EQ(boxes.texts,
        QStringList(
            { QStringLiteral("当前存在检测区域，是否重新绘制?"), QStringLiteral("当前存在检测线，是否重新绘制?") }));

    // Adding a floor row also puts that floor's label on the scene, which the delete below must
    // take as well.
    click("m_pBtnAddFlour");
    for (QGraphicsItem* item : scene()->items())
        item->setSelected(item->parentItem() == nullptr);
    boxes.texts.clear();
    boxes.script({ true });
    // The shielding delete button asks once and then removes every selected shape of any kind:
    // detection area, detection line and floor label.
    click("m_pBtnShieldingDelDraw");
    EXPECT_EQ(boxes.texts, QStringList({ QStringLiteral("确定删除选中区域?") }));
    EXPECT_TRUE(scene()->detectionAreas().isEmpty());
    EXPECT_TRUE(scene()->detectionLines().isEmpty());
    EXPECT_TRUE(scene()->textItems().isEmpty()) << "floor labels go too";
    // One undo restores exactly one of the three items, so the removal pushed one step per shape
    // rather than a single macro.
    history()->undo();
    EXPECT_EQ(scene()->textItems().size() + scene()->detectionAreas().size() + scene()->detectionLines().size(), 1)
        << "one step per shape";
}

TEST_F(DetectPageTest, AFifthShieldingAreaIsRefusedUntilOneGoes)
{
    // Areas start at x = 20, 100, 180 and 260, so the four triangles do not overlap.
    for (int i = 0; i < WgtDetectInfo::kMaxShieldingAreas; ++i)
        drawArea("m_pBtnShieldingAreaDraw", { 20.0 + 80 * i, 20 });
    ASSERT_EQ(scene()->shieldingAreas().size(), 4);
    EXPECT_EQ(scene()->shieldingAreas().first()->areaFlag(), 1);
    scene()->shieldingAreas().first()->setSelected(true);
    // With four shielding areas the button only shows the tip: it arms no tool and still clears
    // the selection.
    click("m_pBtnShieldingAreaDraw");
    EXPECT_EQ(tips.texts, QStringList({ QStringLiteral("屏蔽区域数量已经超过4个，如需重新绘制请删除屏蔽区域") }));
    EXPECT_EQ(DrawTool::currentShape, 0);
    EXPECT_TRUE(scene()->selectedItems().isEmpty());

    scene()->shieldingAreas().first()->setSelected(true);
    click("m_pBtnShieldingDelDraw");
    // After one is deleted, a new one can be drawn, bringing the count back to four without a
    // second tip.
    drawArea("m_pBtnShieldingAreaDraw", { 20, 200 });
    EXPECT_EQ(scene()->shieldingAreas().size(), 4);
    EXPECT_EQ(tips.texts.size(), 1);
}

TEST_F(DetectPageTest, APolygonInProgressIsDroppedByADeleteAndFinishedByAnotherTool)
{
    // Delete while drawing: the unfinished area goes, and no step brings it back.
    click("m_pBtnAreaDraw");
    // Three clicks with no right press leave the polygon unfinished.
    for (const QPointF& at : { QPointF(50, 50), QPointF(150, 50), QPointF(150, 150) }) {
        mouse.move(at);
        mouse.click(at);
    }
    // The pointer moves after the last click, so the unfinished polygon also has a
    // pointer-following edge.
    mouse.move({ 60, 140 });
    // Counted while drawing, so the count includes the unfinished polygon's items.
    const int items = scene()->items().size();
    click("m_pBtnDeleteDraw");
    EXPECT_TRUE(scene()->detectionAreas().isEmpty());
    EXPECT_LT(scene()->items().size(), items);
    EXPECT_EQ(history()->count(), 0);
    // These clicks and the right press would close a new polygon if the area tool were still
    // armed.
    mouse.move({ 200, 200 });
    mouse.click({ 200, 200 });
    mouse.press({ 200, 200 }, Qt::RightButton);
    EXPECT_TRUE(scene()->detectionAreas().isEmpty()) << "the tool went back to selection";
    EXPECT_EQ(history()->count(), 0);

    // Switching tools while drawing: the area stands and can be undone.
    click("m_pBtnShieldingAreaDraw");
    // Unfinished again: the next tool button must close it rather than drop it.
    for (const QPointF& at : { QPointF(250, 50), QPointF(350, 50), QPointF(300, 120) }) {
        mouse.move(at);
        mouse.click(at);
    }
    click("m_pBtnLineDraw");
    EXPECT_EQ(scene()->shieldingAreas().size(), 1);
    EXPECT_EQ(DrawTool::currentShape, 2);
    // Drawn as a drag because the line tool is armed (shape 2).
    mouse.drag({ 10, 380 }, { 390, 380 });
    EXPECT_EQ(scene()->detectionLines().size(), 1);
    EXPECT_EQ(scene()->shieldingAreas().size(), 1) << "the line did not go on with the area";
}

TEST_F(DetectPageTest, SavingWhileDrawingKeepsOnlyTheClickedCorners)
{
    struct Case {
        const char* name;
        QList<QPointF> clicks;
        int areas;
    };
    // Two clicked corners cannot form a polygon, so Save drops the shape instead of keeping a
    // degenerate area.
    const Case cases[] = {
        { "three corners", { { 100, 100 }, { 300, 100 }, { 300, 300 } }, 1 },
        { "two corners cannot stand", { { 100, 100 }, { 300, 100 } }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.editor()->clearAll();
        click("m_pBtnAreaDraw");
        for (const QPointF& at : c.clicks) {
            mouse.move(at);
            mouse.click(at);
        }
        // The pointer moves off to (420, 20) after the last click; that spot must not become a
        // corner.
        mouse.move({ 420, 20 });
        click("m_pBtnSave");
        ASSERT_EQ(scene()->detectionAreas().size(), c.areas);
        // One step for each kept area, and none when the two-corner shape is dropped.
        EXPECT_EQ(history()->count(), c.areas);
        if (c.areas)
            EXPECT_EQ(scene()->detectionAreas().first()->scenePoints(), QPolygonF(c.clicks.toVector()));
        EXPECT_EQ(DrawTool::shapeInProgress(scene()), nullptr);
    }
}

TEST_F(DetectPageTest, FloorRowsUpToEightRenumberedAfterDeletes)
{
    // The row and label lists below show that kMaxFloors is eight.
    for (int i = 0; i < WgtDetectInfo::kMaxFloors; ++i)
        click("m_pBtnAddFlour");
    EXPECT_EQ(rowIndexes(), QStringList({ "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8." }));
    EXPECT_EQ(floorLabels(), QStringList({ "1层", "2层", "3层", "4层", "5层", "6层", "7层", "8层" }));
    // Every new floor label is placed at (200, 200), whatever floor it names.
    for (GraphicsTextItem* label : scene()->textItems())
        EXPECT_EQ(label->pos(), QPointF(200, 200));
    // One undo step per added floor.
    EXPECT_EQ(history()->count(), 8);
    // A ninth add is refused with a tip, and no row is added.
    click("m_pBtnAddFlour");
    EXPECT_EQ(tips.texts, QStringList({ QStringLiteral("当前楼层数量超过限制") }));
    EXPECT_EQ(page.floorEdits().size(), 8u);

    page.clearFloorEdits();
    for (int i = 0; i < 5; ++i)
        click("m_pBtnAddFlour");
    auto rows = page.floorEdits();
    std::vector<WgtFloorEdit*> list(rows.begin(), rows.end());
    // Rows 2 and 4 are checked; the delete leaves rows 1, 3 and 5, whose indexes are renumbered to
    // 1. to 3. while their labels keep their floor numbers.
    list[1]->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(true);
    list[3]->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(true);
    click("m_pBtnDelFlour");
    EXPECT_EQ(rowIndexes(), QStringList({ "1.", "2.", "3." }));
    EXPECT_EQ(floorLabels(), QStringList({ "1层", "3层", "5层" }));
    EXPECT_EQ(scene()->textItems().size(), 3);
    // The delete button stays shown while any row remains and is hidden once none are left.
    EXPECT_FALSE(page.findChild<QPushButton*>(QStringLiteral("m_pBtnDelFlour"))->isHidden());
    for (WgtFloorEdit* row : page.floorEdits())
        row->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(true);
    click("m_pBtnDelFlour");
    EXPECT_TRUE(page.floorEdits().empty());
    EXPECT_TRUE(page.findChild<QPushButton*>(QStringLiteral("m_pBtnDelFlour"))->isHidden());
}

TEST_F(DetectPageTest, FloorNumbersAcceptOneToAHundredAndRelabelTheirLabel)
{
    click("m_pBtnAddFlour");
    WgtFloorEdit* row = page.floorEdits().front();
    auto* edit = row->findChild<QLineEdit*>(QStringLiteral("m_pEditText"));
    // Accepted are 1 to 100 with no leading zero; 0, 101, -1 and "05" are not.
    for (const auto& [input, accepted] : std::vector<std::pair<QString, bool>> { { "0", false }, { "101", false },
             { "05", false }, { "-1", false }, { "1", true }, { "10", true }, { "100", true } }) {
        QString text = input;
        int pos = 0;
        // Only Acceptable counts as accepted, so an Intermediate answer for partial input counts
        // as rejected.
        EXPECT_EQ(edit->validator()->validate(text, pos) == QValidator::Acceptable, accepted) << input.toStdString();
    }
    row->setFloorNumber(12);
    EXPECT_EQ(row->textItem()->text(), QStringLiteral("12层"));
    edit->clear();
    // With the number cleared, the label keeps only its suffix.
    EXPECT_EQ(row->textItem()->text(), QStringLiteral("层"));
    // The one step is the floor's addition; setFloorNumber and editing the field only relabel.
    EXPECT_EQ(history()->count(), 1) << "relabelling adds no step";
}

TEST_F(DetectPageTest, ARowNeverUsesALabelTheHistoryDestroyed)
{
    click("m_pBtnAddFlour");
    WgtFloorEdit* row = page.floorEdits().front();
    // QPointer becomes null once the label object is destroyed, so it shows whether the history
    // freed it.
    QPointer<GraphicsTextItem> label = row->textItem();
    // Taken off by the delete button (unannounced), then its adding undone and dropped by a new step.
    label->setSelected(true);
    // The delete button removes the selected label without announcing it, so the row is not told
    // to let go; the first undo puts the label back, the second undoes its adding, and the next
    // drawing step discards the redo steps that held it.
    click("m_pBtnDeleteDraw");
    history()->undo();
    history()->undo();
    drawArea("m_pBtnAreaDraw", { 50, 50 });
    ASSERT_TRUE(label.isNull()) << "the history destroyed the label";
    // The row must report no label at all rather than hand out the destroyed one.
    EXPECT_EQ(row->textItem(), nullptr);
    // A new number on a row without a label creates a fresh label at the default spot, (200, 200).
    row->setFloorNumber(4);
    ASSERT_TRUE(row->textItem());
    EXPECT_EQ(row->textItem()->text(), QStringLiteral("4层"));
    EXPECT_EQ(row->textItem()->pos(), QPointF(200, 200));

    // Deleted with the Delete key: announced, so the row lets go at once.
    row->textItem()->setSelected(true);
    // The key event goes to the editor widget, where the Delete key is handled.
    QTest::keyClick(page.editor(), Qt::Key_Delete);
    EXPECT_EQ(row->textItem(), nullptr);
}

TEST_F(DetectPageTest, TabsSwitchTheButtonColumnAndOtherSettingsHidesThePicture)
{
    struct Case {
        const char* tab;
        const char* page;
        int maxWidth;
        bool editorShown;
    };
    // Other settings comes first so that the later tabs each have to show the editor again; the
    // button column is capped at 120 px for text settings and 100 px for the drawing tabs, and is
    // uncapped for other settings.
    const std::vector<Case> cases = {
        { "m_pBtnOtherSetting", "m_pWgtOtherSetting", QWIDGETSIZE_MAX, false },
        { "m_pBtnTextSetting", "m_pWgtTextSetting", 120, true },
        { "m_pBtnShieldingArea", "m_pWgtShieldingArea", 100, true },
        { "m_pBtnDetectArea", "m_pWgtDetectArea", 100, true },
    };
    auto* stack = page.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        QTest::mouseClick(page.findChild<QPushButton*>(QString::fromLatin1(c.tab)), Qt::LeftButton);
        EXPECT_EQ(stack->currentWidget()->objectName(), QString::fromLatin1(c.page));
        EXPECT_EQ(stack->maximumWidth(), c.maxWidth);
        EXPECT_EQ(page.editor()->isVisible(), c.editorShown);
    }
    auto* confidence = page.findChild<QLineEdit*>(QStringLiteral("m_pEditConfidence"));
    // Unlike the floor field, the confidence field accepts 0 and a leading zero ("05"), up to 100.
    for (const auto& [input, accepted] : std::vector<std::pair<QString, bool>> {
             { "0", true }, { "05", true }, { "99", true }, { "100", true }, { "101", false }, { "-1", false } }) {
        QString text = input;
        int pos = 0;
        EXPECT_EQ(confidence->validator()->validate(text, pos) == QValidator::Acceptable, accepted)
            << input.toStdString();
    }
}

TEST_F(DetectPageTest, DrawButtonTextsKeepAirOnBothSides)
{
    for (const char* name : { "m_pBtnAreaDraw", "m_pBtnLineDraw", "m_pBtnDeleteDraw", "m_pBtnShieldingAreaDraw",
             "m_pBtnShieldingDelDraw" }) {
        SCOPED_TRACE(name);
        auto* button = page.findChild<QPushButton*>(QLatin1String(name));
        // ensurePolished applies the style before the width and font are read, so the metrics
        // match what is drawn.
        button->ensurePolished();
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        // Width minus text advance of at least 16 px leaves at least 8 px on each side; the 100 px
        // limit matches the column cap of the drawing tabs.
        EXPECT_GE(button->width() - text, 16) << "at least 8 px each side";
        EXPECT_LE(button->width(), 100) << "inside the button column";
    }
}

TEST_F(DetectPageTest, ShadesCoverThePageWhileTheFunctionIsOff)
{
    // refresh runs first so the shades reflect the page's current state before they are counted.
    page.refresh();
    auto shades = [&] {
        int shown = 0;
        // Counts visible children that are QShawdeWidget; other widgets add nothing.
        for (QWidget* child : page.findChildren<QWidget*>())
            shown += dynamic_cast<QShawdeWidget*>(child) && child->isVisible();
        return shown;
    };
    // Two shades show while the function is off, none while it is on, and both come back when it
    // is turned off again.
    EXPECT_EQ(shades(), 2);
    page.setFunctionEnabled(true);
    EXPECT_EQ(shades(), 0);
    page.setFunctionEnabled(false);
    EXPECT_EQ(shades(), 2);
}

TEST_F(DetectPageTest, ASecondDeviceFindsNoShapeHistoryOrPictureOfTheFirst)
{
    page.setDeviceInfo("sdk-demo-0001", "");
    QPixmap picture(640, 360);
    picture.fill(Qt::darkCyan);
    // A 640×360 picture sets the scene rect to its size, which the switch below must reset.
    page.editor()->setPicture(picture);
    drawArea("m_pBtnAreaDraw", { 50, 50 });
    drawArea("m_pBtnShieldingAreaDraw", { 150, 50 });
    draw("m_pBtnLineDraw", { { 20, 300 }, { 300, 300 } });
    click("m_pBtnAddFlour");
    click("m_pBtnAreaDraw"); // confirmed: the area goes, but stays in the history
    mouse.move({ 10, 10 });
    mouse.click({ 10, 10 }); // and a new one in progress

    // A different device id clears the shapes, the history (including the area kept only by the
    // undo stack), the shape in progress, the floor rows and the picture, and returns the scene
    // rect to the default 400×400.
    page.setDeviceInfo("zr-demo-0001", "");
    EXPECT_TRUE(scene()->items().isEmpty());
    EXPECT_EQ(history()->count(), 0);
    EXPECT_TRUE(page.floorEdits().empty());
    EXPECT_EQ(scene()->sceneRect(), QRectF(0, 0, 400, 400));
    // With the history empty, Ctrl+Z has nothing to bring back.
    QTest::keyClick(page.editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(scene()->items().isEmpty()) << "nothing of the first device comes back";

    // The same device again keeps what was drawn for it.
    drawArea("m_pBtnAreaDraw", { 50, 50 });
    // Setting the id that is already current clears nothing, so the new area stays.
    page.setDeviceInfo("zr-demo-0001", "");
    EXPECT_EQ(scene()->detectionAreas().size(), 1);
}

} // namespace
