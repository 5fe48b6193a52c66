/*
 * Creates one rectangle, rounded rectangle or ellipse at a left press and lets the select tool's
 * drag code stretch it through handle 5 until the release. The press makes a 1×1 shape at the
 * pointer, marks the gesture as a resize of handle 5 and shifts pressPos by (2, 2). Moves go to
 * SelectTool::dragMove, which announces nothing while the new shape exists. At the release the
 * select tool finishes the gesture first, and then this tool decides whether the shape stays.
 */
#include "RectTool.h"

#include "SelectTool.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsEllipseItem.h"
#include "provider/logbase/LogBase.h"

#include <QGraphicsSceneMouseEvent>

RectTool::RectTool(int shape)
    : DrawTool(shape)
{
}

void RectTool::mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    // Other buttons return before the base handler, so pressPos and the gesture state stay as they
    // were.
    if (event->button() != Qt::LeftButton)
        return;
    // Clearing the selection first leaves the new shape as the single selected shape, and that is
    // the only shape dragMove acts on.
    scene->clearSelection();
    DrawTool::mousePressEvent(event, scene);
    const QRect start(1, 1, 1, 1);
    if (currentShape == 5)
        m_newShape = new GraphicsEllipseItem(start);
    else
        m_newShape = new GraphicsRectItem(start, currentShape == 4);
    // The stretch measures from here, and a release back at the press drops the shape.
    pressPos += QPointF(2, 2);
    m_newShape->setPos(event->scenePos());
    scene->addItem(m_newShape);
    m_newShape->setSelected(true);
    // With DragResize and handle 5, dragMove stretches the shape as if handle 5 had been grabbed
    // at the shifted pressPos.
    dragAction = DragResize;
    activeHandle = 5;
}

void RectTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    setViewCursor(scene, Qt::CrossCursor);
    // Stretching a shape still being drawn is part of drawing it: only the finished shape is announced.
    SelectTool::instance()->dragMove(event, scene, m_newShape.isNull());
}

void RectTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    // The select tool's release runs first, so the stretched shape is recentred and the gesture
    // state cleared before the shape is kept or dropped.
    SelectTool::instance()->mouseReleaseEvent(event, scene);
    if (m_newShape) {
        // This undoes the shift made at the press. A press at (10, 10) stored (12, 12); a release
        // at (10, 10) matches, and the shape is deleted.
        if (event->scenePos() == pressPos - QPointF(2, 2)) {
            m_newShape->setSelected(false);
            scene->removeItem(m_newShape);
            delete m_newShape;
            VN_LOG_DEBUG("Dud", "RectTool removeItem: a click without a drag draws nothing");
        } else {
            emit scene->itemAdded(m_newShape);
        }
    }
    m_newShape = nullptr;
    currentShape = 0;
}
