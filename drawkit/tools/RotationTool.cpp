/*
 * Rotates the single selected shape. A left press on one of its handles records the angle from the
 * shape's centre to the pointer, and moves turn only the drag outline. The release sets the new
 * rotation on the shape and sends itemRotate with the old angle. A press off every handle hands
 * the gesture to the select tool and switches the code to selection. Outside a drag, moves keep
 * m_overHandle and the cursor in step with the handle under the pointer. m_overHandle then decides
 * at the next press whether the scene's default handling runs.
 */
#include "RotationTool.h"

#include "SelectTool.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/ShapeBase.h"
#include "provider/logbase/LogBase.h"

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QPixmap>

#include <cmath>

// The resource bundle of a static library is registered by hand, outside any namespace.
static void registerDrawkitResources()
{
    Q_INIT_RESOURCE(drawkit_pictures);
}

RotationTool::RotationTool()
    : DrawTool(1)
{
}

QCursor RotationTool::cursor()
{
    // The bundle is registered on every call before the picture is loaded, so the cursor can be
    // built at any time.
    registerDrawkitResources();
    return QCursor(QPixmap(QStringLiteral(":/icons/rotate.png")), -1, -1);
}

double RotationTool::angleTo(const QGraphicsItem* shape, const QPointF& scenePos)
{
    const QPointF centre = shape->mapToScene(shape->boundingRect().center());
    // The angle is measured in scene coordinates, where y grows downward. A point straight right
    // of the centre gives 0 and one straight below gives about 90.
    return std::atan2(scenePos.y() - centre.y(), scenePos.x() - centre.x()) * 180 / 3.1416;
}

double RotationTool::turnedRotation(double rotation, double pressAngle, double angle)
{
    // Only whole degrees count, and one correction each way keeps the result within one turn.
    // Rotation 30, press angle 10.7 and angle 55.2 give 30 + trunc(44.5) = 74. A result of 370
    // would become 10.
    double result = rotation + std::trunc(angle - pressAngle);
    if (result > 360)
        result -= 360;
    if (result < -360)
        result += 360;
    return result;
}

double RotationTool::newRotation(const QGraphicsItem* shape) const
{
    // The shape keeps its press rotation until the release, so every move measures the full turn
    // from the press and not from the previous move.
    return turnedRotation(shape->rotation(), m_pressAngle, angleTo(shape, lastPos));
}

void RotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    // The scene's default press handling is skipped when the last move found the pointer over a
    // handle.
    if (!m_overHandle)
        scene->defaultMouseEvent(event);
    QGraphicsItem* item = SelectTool::singleSelectedShape(scene);
    if (!item)
        return;
    activeHandle = toShape(item)->handleAt(pressPos);
    if (activeHandle != 0) {
        m_pressAngle = angleTo(item, lastPos);
        dragAction = DragRotate;
        m_outline.replace(item, scene);
        setViewCursor(scene, cursor());
    } else {
        // Setting the code to 0 makes the scene send the rest of this gesture to the select tool.
        currentShape = 0;
        SelectTool::instance()->mousePressEvent(event, scene);
    }
}

void RotationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    DrawTool::mouseMoveEvent(event, scene);
    if (QGraphicsItem* item = SelectTool::singleSelectedShape(scene)) {
        if (activeHandle != 0 && dragAction == DragRotate) {
            m_outline.setRotation(newRotation(item));
            setViewCursor(scene, cursor());
        } else {
            m_overHandle = toShape(item)->handleAt(event->scenePos()) != 0;
            setViewCursor(scene, m_overHandle ? cursor() : QCursor(Qt::ArrowCursor));
        }
    }
    scene->defaultMouseEvent(event);
}

void RotationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    DrawTool::mouseReleaseEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    QGraphicsItem* item = SelectTool::singleSelectedShape(scene);
    if (item && activeHandle != 0 && dragAction == DragRotate) {
        const double oldAngle = item->rotation();
        // oldAngle is read before the change, so the signal carries the rotation the shape had
        // before the drag.
        item->setRotation(newRotation(item));
        emit scene->itemRotate(item, oldAngle);
        const QRectF bounds = item->boundingRect();
        VN_LOG_DEBUG("Dud", "rotate: {} ({}, {} {}x{})", item->rotation(), bounds.x(), bounds.y(), bounds.width(),
            bounds.height());
    }
    // The reset runs after every left release, whether or not a rotation happened.
    setViewCursor(scene, Qt::ArrowCursor);
    dragAction = DragIdle;
    activeHandle = 0;
    m_pressAngle = 0;
    m_overHandle = false;
    m_outline.remove();
    scene->defaultMouseEvent(event);
}
