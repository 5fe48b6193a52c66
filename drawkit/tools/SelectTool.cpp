/*
 * Runs the selection gesture on the drag state that all tools share through DrawTool. A left press
 * picks a shape and reads the handle under the pointer. Handles 1 to 8 resize about the opposite
 * handle, higher numbers drag a control point, no handle means a move, and no shape starts a
 * rubber-band selection. dragMove applies resizes and control-point drags to the single selected
 * shape as the pointer moves, but moves only an outline for a single-shape move. The release sets
 * the final position or recentres the edited shape, then clears the gesture. Other tools reuse
 * dragMove and the release to stretch a shape they are creating.
 */
#include "SelectTool.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/ShapeBase.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>

#include <cmath>

SelectTool::SelectTool()
    : DrawTool(0)
{
}

SelectTool* SelectTool::instance()
{
    // The result is null if the tool for code 0 is not a SelectTool.
    return dynamic_cast<SelectTool*>(toolForShape(0));
}

QGraphicsItem* SelectTool::pickShape(DrawScene* scene)
{
    QGraphicsItem* line = nullptr;
    QGraphicsItem* other = nullptr;
    // A selected text wins at once. Otherwise the first item with shapeKind 1 is kept apart from
    // the first other shape. With a selection of rect, line, rect2, the line is returned. Items
    // that are not shapes are skipped.
    for (QGraphicsItem* item : scene->selectedItems()) {
        const ShapeBase* shape = toShape(item);
        if (!shape)
            continue;
        if (item->type() == QGraphicsTextItem::Type)
            return item;
        if (!line && shape->shapeKind() == 1)
            line = item;
        else if (!other)
            other = item;
    }
    return line ? line : other;
}

QGraphicsItem* SelectTool::singleSelectedShape(DrawScene* scene)
{
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    return selected.size() == 1 && toShape(selected.first()) ? selected.first() : nullptr;
}

QPointF SelectTool::fixedPointOf(const ShapeBase* shape)
{
    // Because zero coordinates become 1, a fixed point computed here is never null. dragMove
    // relies on this when it uses isNull to mean "not computed yet".
    QPointF fixed = shape->oppositeHandlePos(activeHandle);
    if (fixed.x() == 0)
        fixed.setX(1);
    if (fixed.y() == 0)
        fixed.setY(1);
    return fixed;
}

void SelectTool::mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    // When the last move found the pointer over a handle, the scene's default press handling is
    // skipped, so grabbing a handle leaves the selection as it is.
    if (!m_overHandle)
        scene->defaultMouseEvent(event);
    activeHandle = 0;
    dragAction = DragIdle;
    if (QGraphicsItem* item = pickShape(scene)) {
        const ShapeBase* shape = toShape(item);
        activeHandle = shape->handleAt(pressPos);
        if (activeHandle >= 1 && activeHandle <= 8) {
            dragAction = DragResize;
            m_fixedPoint = fixedPointOf(shape);
        } else if (activeHandle > 8) {
            dragAction = DragPointEdit;
            // The handle's scene position at the press is kept for the itemControl signal.
            m_handleStart = item->mapToScene(shape->handlePos(activeHandle));
        } else {
            dragAction = DragMove;
        }
        setViewCursor(scene, Qt::ClosedHandCursor);
    }
    if (dragAction == DragIdle) {
        dragAction = DragAreaSelect;
        setViewDragMode(scene, QGraphicsView::RubberBandDrag);
    }
    // An outline is used only for a single selected item. A multiple selection is moved by the
    // scene's default handling in dragMove.
    if (dragAction == DragMove && scene->selectedItems().size() == 1) {
        QGraphicsItem* item = scene->selectedItems().first();
        m_outline.replace(item, scene);
        m_moveStart = item->pos();
    }
}

void SelectTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    dragMove(event, scene, true);
}

void SelectTool::dragMove(QGraphicsSceneMouseEvent* event, DrawScene* scene, bool announce)
{
    DrawTool::mouseMoveEvent(event, scene);
    if (QGraphicsItem* item = singleSelectedShape(scene)) {
        ShapeBase* shape = toShape(item);
        if (activeHandle != 0 && dragAction == DragResize) {
            // Tools that start a resize without this press, such as the rectangle tool, leave the
            // point null, so it is computed at the first move.
            if (m_fixedPoint.isNull())
                m_fixedPoint = fixedPointOf(shape);
            // The factors compare the pointer's offset from the fixed point now with its offset at
            // the press, in item coordinates. With the fixed point at (1, 1), a press at (101, 51)
            // and the pointer now at (201, 76), a = (200, 75) and b = (100, 50), giving sx = 2 and
            // sy = 1.5.
            const QPointF a = item->mapFromScene(lastPos) - m_fixedPoint;
            const QPointF b = item->mapFromScene(pressPos) - m_fixedPoint;
            double sx = a.x() / b.x();
            double sy = a.y() / b.y();
            applyHandleAxes(activeHandle, &sx, &sy);
            // A pointer level with the fixed point gives no usable factor: the step is skipped.
            if (std::isfinite(sx) && std::isfinite(sy) && sx != 0 && sy != 0) {
                shape->scaleFromHandle(activeHandle, sx, sy, m_fixedPoint);
                // No resize is announced while another tool is still creating the shape.
                if (announce)
                    emit scene->itemResize(item, activeHandle, QPointF(sx, sy));
            }
        } else if (activeHandle > 8 && dragAction == DragPointEdit) {
            shape->moveControlPoint(activeHandle, lastPos);
            if (announce)
                emit scene->itemControl(item, activeHandle, lastPos, m_handleStart);
        } else if (activeHandle == 0) {
            m_overHandle = shape->handleAt(event->scenePos()) != 0;
            setViewCursor(scene, m_overHandle ? Qt::OpenHandCursor : Qt::ArrowCursor);
        }
    }
    if (dragAction == DragMove) {
        setViewCursor(scene, Qt::ClosedHandCursor);
        // Only the outline follows the pointer; the shape keeps its place until the release.
        m_outline.moveTo(m_moveStart + lastPos - pressPos);
    }
    if (dragAction != DragResize && scene->selectedItems().size() > 1)
        scene->defaultMouseEvent(event);
    scene->update();
}

void SelectTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    DrawTool::mouseReleaseEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF offset = lastPos - pressPos;
    const bool moved = lastPos != pressPos;
    if (QGraphicsItem* item = singleSelectedShape(scene); item && moved) {
        if (dragAction == DragMove) {
            // A start at (10, 10), a press at (50, 50) and a last point at (70, 45) give an offset
            // of (20, -5) and a new position of (30, 5).
            item->setPos(m_moveStart + offset);
            emit scene->itemMoved(item, offset);
        } else if (dragAction == DragResize || dragAction == DragPointEdit) {
            toShape(item)->recenterGeometry();
        }
    } else if (scene->selectedItems().size() > 1 && dragAction == DragMove && moved) {
        // A multiple selection is announced with a null item and the shared offset.
        emit scene->itemMoved(nullptr, offset);
    }
    if (dragAction == DragAreaSelect)
        setViewDragMode(scene, QGraphicsView::NoDrag);
    m_outline.remove();
    dragAction = DragIdle;
    activeHandle = 0;
    m_overHandle = false;
    // The fixed point is cleared, so the next resize that does not come through this press
    // computes it again.
    m_fixedPoint = QPointF();
    scene->defaultMouseEvent(event);
    scene->update();
}
