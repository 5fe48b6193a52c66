#pragma once

#include "GraphicsPolygonItem.h"

// A curve of cubic segments through vertex triples (the rest joined by
// straight segments), or a polyline through its vertices.
class GraphicsBezier : public GraphicsPolygonItem {
public:
    explicit GraphicsBezier(bool isBezier, QGraphicsItem* parent = nullptr);

    QPainterPath outlinePath() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString typeLabel() const override;
    int shapeKind() const override { return 6; }
    QGraphicsItem* duplicate() const override;

    bool isBezier() const { return m_isBezier; }

protected:
    int minimumVertices() const override { return 2; }

private:
    bool m_isBezier;
};
