#pragma once

#include "DragOutline.h"
#include "DrawTool.h"

class QGraphicsItem;

// Turns the single selected shape about its centre by dragging any of its
// handles, in whole degrees.
class RotationTool : public DrawTool {
public:
    RotationTool();

    void mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;

    // Degrees from the shape's centre to a scene point.
    static double angleTo(const QGraphicsItem* shape, const QPointF& scenePos);
    // The current rotation plus the whole degrees turned, kept within one turn either way.
    static double turnedRotation(double rotation, double pressAngle, double angle);
    // The picture ":/icons/rotate.png" with its hot spot in the middle.
    static QCursor cursor();

private:
    double newRotation(const QGraphicsItem* shape) const;

    double m_pressAngle = 0;
    DragOutline m_outline;
};
