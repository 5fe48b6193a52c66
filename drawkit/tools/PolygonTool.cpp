/*
 * Builds one shape over several presses and holds it in a guarded pointer between events. Each
 * left press adds a vertex one unit to the right of the press, and the moves drag that newest
 * vertex, so the shape always ends in a vertex that follows the pointer. A finish from inside the
 * gesture and one from outside both end in settleShape. settleShape either announces the shape
 * through itemAdded or drops it, and in both cases it clears the pointer and puts the tool code
 * back to selection (0). Every mouse handler first calls forgetRemovedShape, so a shape taken away
 * elsewhere is never touched.
 */
#include "PolygonTool.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsBezier.h"
#include "drawkit/shapes/GraphicsLineItem.h"

#include <QGraphicsSceneMouseEvent>

PolygonTool::PolygonTool(int shape)
    : DrawTool(shape)
{
}

// The kind is chosen by currentShape, not by this tool's own code. 2 gives a line, 6 a
// GraphicsBezier built with true and 8 one built with false. Any other code, 7 included, gives a
// polygon whose argument is 1 when areaType is nonzero and 0 when it is zero.
GraphicsPolygonItem* PolygonTool::createShape() const
{
    switch (currentShape) {
    case 2:
        return new GraphicsLineItem();
    case 6:
        return new GraphicsBezier(true);
    case 8:
        return new GraphicsBezier(false);
    default:
        return new GraphicsPolygonItem(areaType != 0 ? 1 : 0);
    }
}

// The QPointer clears itself when the shape is deleted. This also covers a shape that still exists
// but is no longer on this scene. The shape is only forgotten here, not deleted.
void PolygonTool::forgetRemovedShape(DrawScene* scene)
{
    if (m_newShape && m_newShape->scene() != scene)
        m_newShape = nullptr;
}

void PolygonTool::mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    // The base handler runs before the button check, so a right press also updates pressPos, and
    // the shape is ended at the point of the right click.
    DrawTool::mousePressEvent(event, scene);
    forgetRemovedShape(scene);
    if (event->button() == Qt::RightButton) {
        // With nothing in progress there is nothing to end.
        if (m_newShape)
            finishShape(pressPos, scene);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The first left press creates the shape at the pointer and gives it its first vertex at the
    // press point.
    if (!m_newShape) {
        m_newShape = createShape();
        m_newShape->setPos(event->scenePos());
        scene->addItem(m_newShape);
        m_newShape->appendVertex(pressPos);
        m_newShape->setSelected(true);
    }
    // appendVertex returns the new vertex count. The first press brings the count to 2 and each
    // later press adds one, so the sixth press makes 7 and ends the shape at once.
    const int n = m_newShape->appendVertex(pressPos + QPointF(1, 0));
    if (n <= 6) {
        dragAction = DragResize;
        // The handle the move handler drags is the one numbered handleCount().
        activeHandle = m_newShape->handleCount();
    } else {
        finishShape(pressPos, scene);
    }
}

void PolygonTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    DrawTool::mouseMoveEvent(event, scene);
    setViewCursor(scene, Qt::CrossCursor);
    forgetRemovedShape(scene);
    // dragAction stays DragResize between presses, so the trailing vertex follows the pointer even
    // with no button held. Once the shape ends, activeHandle is 0 and moves change nothing.
    if (m_newShape && activeHandle != 0 && dragAction == DragResize)
        m_newShape->moveControlPoint(activeHandle, lastPos);
}

void PolygonTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    // A press per vertex: the release only records where the pointer is.
    DrawTool::mousePressEvent(event, scene);
    forgetRemovedShape(scene);
    // The base press handler has just overwritten pressPos with the release point, so a line ends
    // where the button came up.
    if (currentShape == 2 && m_newShape)
        finishShape(pressPos, scene);
}

const QGraphicsItem* PolygonTool::shapeBeingDrawn(const DrawScene* scene) const
{
    // A shape of this tool that sits on another scene is not reported for this one.
    return m_newShape && m_newShape->scene() == scene ? m_newShape.data() : nullptr;
}

bool PolygonTool::finishShapeInProgress(DrawScene* scene)
{
    if (!shapeBeingDrawn(scene))
        return false;
    // Ended from outside the picture (another tool, saving): the vertex that
    // followed the pointer was never clicked and does not stay.
    settleShape(m_newShape->finishWithoutLastVertex(), scene);
    return true;
}

bool PolygonTool::cancelShapeInProgress(DrawScene* scene)
{
    if (!shapeBeingDrawn(scene))
        return false;
    // The pointer is cleared before dropShape deletes the shape, so the tool never holds it during
    // or after deletion.
    GraphicsPolygonItem* shape = m_newShape;
    m_newShape = nullptr;
    dropShape(shape, scene);
    return true;
}

// Besides deleting the shape, this resets the shared gesture state and the tool code, so the next
// press goes to selection.
void PolygonTool::dropShape(GraphicsPolygonItem* shape, DrawScene* scene)
{
    scene->removeItem(shape);
    delete shape;
    dragAction = DragIdle;
    activeHandle = 0;
    currentShape = 0;
}

void PolygonTool::finishShape(const QPointF& pos, DrawScene* scene)
{
    settleShape(m_newShape->finishVertices(pos), scene);
}

void PolygonTool::settleShape(bool stands, DrawScene* scene)
{
    GraphicsPolygonItem* shape = m_newShape;
    m_newShape = nullptr;
    if (!stands) {
        // Too few distinct vertices to stand: dropped, never announced.
        dropShape(shape, scene);
        return;
    }
    // Recentring happens before itemAdded, so whatever handles the signal sees the shape with its
    // final geometry.
    shape->recenterGeometry();
    emit scene->itemAdded(shape);
    dragAction = DragIdle;
    activeHandle = 0;
    currentShape = 0;
}
