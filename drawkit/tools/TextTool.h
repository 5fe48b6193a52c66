/*
 * Declares the text tool, which places one text item per left press and keeps it in a guarded
 * pointer until the release announces it.
 */
#pragma once

#include "DrawTool.h"

#include <QPointer>

class GraphicsTextItem;

// Places a text label at a click (code 10).
class TextTool : public DrawTool {
public:
    TextTool();

    void mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;

private:
    QPointer<GraphicsTextItem> m_newShape;
};
