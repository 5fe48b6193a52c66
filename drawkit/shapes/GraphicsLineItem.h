#pragma once

#include "GraphicsPolygonItem.h"

// A straight detection line between two vertices (handles 9 and 10), drawn
// red and 5 wide. It has no frame handles and keeps its own origin.
class GraphicsLineItem : public GraphicsPolygonItem {
public:
    explicit GraphicsLineItem(QGraphicsItem* parent = nullptr);

    QPainterPath outlinePath() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString typeLabel() const override;
    int shapeKind() const override { return 1; }
    void recenterGeometry() override;
    QGraphicsItem* duplicate() const override;

    // The vertex a frame direction would stretch from: the first for 5 to 7,
    // the second for 1 to 4 and 8, (0, 0) otherwise.
    QPointF oppositePoint(int dir) const;

protected:
    int minimumVertices() const override { return 2; }

private:
    void applyLinePen();
};
