#pragma once

#include "DrawTool.h"

#include <QPointer>

class GraphicsPolygonItem;

// Draws a line (code 2) with one drag, or a polygon (7), curve (6) or
// polyline (8) with a press per vertex; the newest vertex follows the
// pointer. A right press, the seventh vertex or (for the line) the release
// ends the shape, which is announced if it stands and dropped otherwise;
// ended from outside, it keeps only the vertices that were clicked.
class PolygonTool : public DrawTool {
public:
    explicit PolygonTool(int shape);

    void mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene) override;
    bool finishShapeInProgress(DrawScene* scene) override;
    bool cancelShapeInProgress(DrawScene* scene) override;
    const QGraphicsItem* shapeBeingDrawn(const DrawScene* scene) const override;

private:
    GraphicsPolygonItem* createShape() const;
    void finishShape(const QPointF& pos, DrawScene* scene);
    // Announces the shape in progress if it stands, drops it otherwise.
    void settleShape(bool stands, DrawScene* scene);
    // Takes the shape off the scene and deletes it; the tool is back at selection.
    void dropShape(GraphicsPolygonItem* shape, DrawScene* scene);
    // Forgets a shape in progress that someone took off this scene.
    void forgetRemovedShape(DrawScene* scene);

    QPointer<GraphicsPolygonItem> m_newShape;
};
