/*
 * Sends the scene's mouse events to the drawing tool for the current shape code. Behind the items
 * it paints a white field, the picture and a grid. It also answers queries for shapes by kind,
 * either over the whole scene or over the selection only. Every query except the text query goes
 * through one filter that drops texts, non-kit items, group members and the shape still being
 * drawn, then keeps the wanted kind. Edits store each touched item's state in m_editStart before
 * changing it, and stateBeforeEdit hands that state out once. Arrow keys move the selection one
 * unit per press and announce the summed offset on release.
 */
#include "DrawScene.h"

#include "SceneGrid.h"

#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/tools/DrawTool.h"
#include "drawkit/view/DrawView.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <functional>

namespace {

// The kit shapes of class T among the items that the test keeps: no texts, no
// handles or other items, no members of a group, nothing still being drawn.
template <typename T>
QList<T*> shapesOf(
    const DrawScene* scene, const QList<QGraphicsItem*>& items, const std::function<bool(const ShapeBase*)>& keep)
{
    QList<T*> result;
    const QGraphicsItem* unfinished = DrawTool::shapeInProgress(scene);
    for (QGraphicsItem* item : items) {
        const ShapeBase* shape = toShape(item);
        // Texts are dropped here even when their class would match, so only textsOf reports them.
        if (!shape || item == unfinished || item->type() == QGraphicsTextItem::Type || isInGroup(item) || !keep(shape))
            continue;
        // A shape that passes the keep test but is not of class T is skipped.
        if (T* found = dynamic_cast<T*>(item))
            result.append(found);
    }
    return result;
}

QList<GraphicsPolygonItem*> areasOf(const DrawScene* scene, const QList<QGraphicsItem*>& items, int flag)
{
    return shapesOf<GraphicsPolygonItem>(scene, items, [flag](const ShapeBase* shape) {
        // The static_cast rests on kind 7 being a polygon. The flag then splits kind 7 shapes into
        // the detection (0) and shielding (1) lists.
        return shape->shapeKind() == 7 && static_cast<const GraphicsPolygonItem*>(shape)->areaFlag() == flag;
    });
}

QList<GraphicsLineItem*> linesOf(const DrawScene* scene, const QList<QGraphicsItem*>& items)
{
    return shapesOf<GraphicsLineItem>(scene, items, [](const ShapeBase* shape) { return shape->shapeKind() == 1; });
}

// Texts count grouped or not.
QList<GraphicsTextItem*> textsOf(const QList<QGraphicsItem*>& items)
{
    QList<GraphicsTextItem*> result;
    for (QGraphicsItem* item : items) {
        if (item->type() != QGraphicsTextItem::Type)
            continue;
        if (auto* text = dynamic_cast<GraphicsTextItem*>(item))
            result.append(text);
    }
    return result;
}

} // namespace

DrawScene::DrawScene(const QPixmap& background, QObject* parent)
    : QGraphicsScene(parent)
    , m_grid(std::make_unique<SceneGrid>(QSize(3200, 2400)))
    , m_background(background)
{
}

DrawScene::~DrawScene() = default;

void DrawScene::setBackground(const QPixmap& picture)
{
    m_background = picture;
    // The rulers are refreshed only when the attached view is a DrawView. A null view or a plain
    // view is skipped.
    if (auto* view = dynamic_cast<DrawView*>(m_view))
        view->refreshRulers();
    update();
}

void DrawScene::setSelectedItemsSelected(bool selected)
{
    const QList<QGraphicsItem*> items = selectedItems();
    for (QGraphicsItem* item : items)
        item->setSelected(selected);
    update();
}

void DrawScene::defaultMouseEvent(QGraphicsSceneMouseEvent* event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        QGraphicsScene::mousePressEvent(event);
        break;
    case QEvent::GraphicsSceneMouseMove:
        QGraphicsScene::mouseMoveEvent(event);
        break;
    case QEvent::GraphicsSceneMouseRelease:
        QGraphicsScene::mouseReleaseEvent(event);
        break;
    default:
        break;
    }
}

QList<GraphicsPolygonItem*> DrawScene::detectionAreas() const
{
    // DescendingOrder puts the topmost item first.
    return areasOf(this, items(Qt::DescendingOrder), 0);
}

QList<GraphicsPolygonItem*> DrawScene::shieldingAreas() const
{
    return areasOf(this, items(Qt::DescendingOrder), 1);
}

QList<GraphicsLineItem*> DrawScene::detectionLines() const
{
    return linesOf(this, items(Qt::DescendingOrder));
}

QList<GraphicsTextItem*> DrawScene::textItems() const
{
    return textsOf(items(Qt::DescendingOrder));
}

QList<GraphicsPolygonItem*> DrawScene::selectedDetectionAreas() const
{
    return areasOf(this, selectedItems(), 0);
}

QList<GraphicsPolygonItem*> DrawScene::selectedShieldingAreas() const
{
    return areasOf(this, selectedItems(), 1);
}

QList<GraphicsLineItem*> DrawScene::selectedDetectionLines() const
{
    return linesOf(this, selectedItems());
}

QList<GraphicsTextItem*> DrawScene::selectedTextItems() const
{
    return textsOf(selectedItems());
}

void DrawScene::markEditStart(const QList<QGraphicsItem*>& items)
{
    // A new mark replaces everything kept before, so states that have not been asked for yet are
    // dropped.
    m_editStart.clear();
    for (QGraphicsItem* item : items)
        m_editStart.insert(item, ShapeState(item));
}

ShapeState DrawScene::stateBeforeEdit(QGraphicsItem* item)
{
    // Taken, not read: an item made later at a freed item's address must not find its state.
    if (auto* scene = dynamic_cast<DrawScene*>(item->scene())) {
        if (scene->m_editStart.contains(item))
            return scene->m_editStart.take(item);
    }
    return ShapeState(item);
}

void DrawScene::keyPressEvent(QKeyEvent* event)
{
    // Reset on every press, so whether the next release announces a move depends only on the last
    // key pressed.
    m_movedByKeys = false;
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPointF(-1, 0);
        break;
    case Qt::Key_Up:
        step = QPointF(0, -1);
        break;
    case Qt::Key_Right:
        step = QPointF(1, 0);
        break;
    case Qt::Key_Down:
        step = QPointF(0, 1);
        break;
    default:
        break;
    }
    m_movedByKeys = !step.isNull();
    m_keyOffset += step;
    if (m_movedByKeys) {
        // Only the first press before a release marks the start. For example, three Right presses
        // give one mark and an offset of (3, 0).
        if (!m_keyMoveMarked)
            markEditStart(selectedItems());
        m_keyMoveMarked = true;
        for (QGraphicsItem* item : selectedItems())
            item->moveBy(step.x(), step.y());
    }
    QGraphicsScene::keyPressEvent(event);
}

void DrawScene::keyReleaseEvent(QKeyEvent* event)
{
    // One announcement for all the steps since the last release.
    if (m_movedByKeys && !selectedItems().isEmpty())
        emit itemMoved(nullptr, m_keyOffset);
    m_keyOffset = QPointF();
    m_keyMoveMarked = false;
    QGraphicsScene::keyReleaseEvent(event);
}

void DrawScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // If no tool exists for the current code, the press reaches neither a tool nor Qt's default
    // handling.
    if (DrawTool* tool = DrawTool::toolForShape(DrawTool::currentShape))
        tool->mousePressEvent(event, this);
    // After the tool's press, which may select what the drag will change.
    markEditStart(selectedItems());
}

void DrawScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (DrawTool* tool = DrawTool::toolForShape(DrawTool::currentShape))
        tool->mouseMoveEvent(event, this);
}

void DrawScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (DrawTool* tool = DrawTool::toolForShape(DrawTool::currentShape))
        tool->mouseReleaseEvent(event, this);
}

void DrawScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    // Double clicks reach neither the tools nor the items: a text is never put into editing.
}

void DrawScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    // The white fill covers the scene rect, the picture is drawn unscaled at (0, 0), and the grid
    // is painted over both within the integer scene rect.
    painter->fillRect(sceneRect(), Qt::white);
    painter->drawPixmap(0, 0, m_background);
    m_grid->paint(painter, sceneRect().toRect());
}
