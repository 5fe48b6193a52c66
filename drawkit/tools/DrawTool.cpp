/*
 * Tool registry and the gesture state the tools share. Static fields hold one gesture across all
 * tools: the press and last pointer positions, the drag action, the active handle, the kind of
 * shape being drawn and a press counter. toolList builds one instance of each tool; lookups and
 * the shape-in-progress helpers walk it in order and stop at the first tool that answers. The base
 * mouse handlers only record positions, and subclasses build on them.
 */
#include "DrawTool.h"

#include "PolygonTool.h"
#include "RectTool.h"
#include "RotationTool.h"
#include "SelectTool.h"
#include "TextTool.h"

#include "drawkit/scene/DrawScene.h"

#include <QGraphicsSceneMouseEvent>

int DrawTool::currentShape = 0;
int DrawTool::areaType = 0;
QPointF DrawTool::pressPos;
QPointF DrawTool::lastPos;
int DrawTool::dragAction = DragIdle;
int DrawTool::activeHandle = 0;
// Counts every press and is never reset by resetGesture, so one press can be told from the next.
int DrawTool::dragSequence = 0;

DrawTool::DrawTool(int shape)
    : m_shape(shape)
{
}

const QList<DrawTool*>& DrawTool::toolList()
{
    // Built on first use, never during static initialisation; the tools live until the process ends.
    static const QList<DrawTool*> tools = {
        new SelectTool,
        new RectTool(3),
        new RectTool(4),
        new RectTool(5),
        new TextTool,
        new PolygonTool(2),
        new PolygonTool(7),
        new PolygonTool(6),
        new PolygonTool(8),
        new RotationTool,
    };
    return tools;
}

DrawTool* DrawTool::toolForShape(int shape)
{
    for (DrawTool* tool : toolList()) {
        if (tool->shape() == shape)
            return tool;
    }
    return nullptr;
}

void DrawTool::setViewCursor(DrawScene* scene, const QCursor& cursor)
{
    // With no view attached, the cursor is left as it is.
    if (QGraphicsView* view = scene->attachedView())
        view->setCursor(cursor);
}

void DrawTool::setViewDragMode(DrawScene* scene, QGraphicsView::DragMode mode)
{
    if (QGraphicsView* view = scene->attachedView())
        view->setDragMode(mode);
}

void DrawTool::resetGesture()
{
    currentShape = 0;
    pressPos = QPointF();
    lastPos = QPointF();
    dragAction = DragIdle;
    activeHandle = 0;
}

void DrawTool::endShapeInProgress(DrawScene* scene)
{
    for (DrawTool* tool : toolList()) {
        // The first tool that finishes a shape ends the walk; the tools after it are not asked.
        if (tool->finishShapeInProgress(scene))
            return;
    }
}

bool DrawTool::dropShapeInProgress(DrawScene* scene)
{
    for (DrawTool* tool : toolList()) {
        if (tool->cancelShapeInProgress(scene))
            return true;
    }
    return false;
}

const QGraphicsItem* DrawTool::shapeInProgress(const DrawScene* scene)
{
    for (const DrawTool* tool : toolList()) {
        if (const QGraphicsItem* shape = tool->shapeBeingDrawn(scene))
            return shape;
    }
    return nullptr;
}

void DrawTool::mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene*)
{
    pressPos = event->scenePos();
    lastPos = pressPos;
    ++dragSequence;
}

void DrawTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene*)
{
    lastPos = event->scenePos();
}

void DrawTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    // A release at exactly the press point, a click with no drag, clears the shape kind being
    // drawn.
    if (event->scenePos() == pressPos)
        currentShape = 0;
    setViewCursor(scene, Qt::ArrowCursor);
}
