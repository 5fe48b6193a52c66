#pragma once

#include "DrawTool.h"

#include <QPointer>

class GraphicsRectItem;

// Draws a rectangle (code 3), rounded rectangle (4) or ellipse (5) with one
// drag from its top-left corner; a click without a drag draws nothing.
class RectTool : public DrawTool {
public:
    explicit RectTool(int shape);

    void mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;

private:
    QPointer<GraphicsRectItem> m_newShape;
};
