#pragma once

#include "DragOutline.h"
#include "DrawTool.h"

class QGraphicsItem;
class ShapeBase;

// Selects shapes, moves them, stretches them by their frame handles and drags
// their control points; each finished edit is announced by a scene signal.
class SelectTool : public DrawTool {
public:
    SelectTool();

    void mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;

    // The move step, with or without announcing stretches: a shape still
    // being created announces itself once, when it is finished.
    void dragMove(QGraphicsSceneMouseEvent* event, DrawScene* scene, bool announce);

    // The one select tool object.
    static SelectTool* instance();
    // The shape a press acts on: the first selected text, else the first
    // selected line, else the first other selected shape; null when none.
    static QGraphicsItem* pickShape(DrawScene* scene);
    // The only selected item when exactly one is selected and it is a shape.
    static QGraphicsItem* singleSelectedShape(DrawScene* scene);

private:
    // The handle opposite activeHandle, a zero coordinate taken as 1.
    static QPointF fixedPointOf(const ShapeBase* shape);

    QPointF m_moveStart;
    QPointF m_fixedPoint;
    // Where the dragged control handle was at the press, in scene coordinates.
    QPointF m_handleStart;
    DragOutline m_outline;
};
