#pragma once

#include "GraphicsItem.h"

#include <QPolygonF>

// A closed polygon drawn vertex by vertex: a detection area (area flag 0,
// green outline) or a shielding area (flag 1, red outline). Vertex n
// (counted from 1) has the control handle of direction 8 + n.
class GraphicsPolygonItem : public GraphicsItem {
public:
    explicit GraphicsPolygonItem(int areaFlag, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString typeLabel() const override;
    int shapeKind() const override { return 7; }
    void moveControlPoint(int dir, const QPointF& pos) override;
    void scaleFromHandle(int dir, double sx, double sy, const QPointF& origin) override;
    void recenterGeometry() override;
    QGraphicsItem* duplicate() const override;
    int handleCount() const override;
    void updateHandles(const QRectF& r) override;
    void saveGeometry(ShapeGeometry* geometry) const override;
    void restoreGeometry(const ShapeGeometry& geometry) override;

    // Appends a vertex at a scene point, with its handle shown; returns the vertex count.
    virtual int appendVertex(const QPointF& scenePos);
    // Ends the drawing. A last vertex that never left its place (equal to the
    // one before, or exactly 1 to its right where it was put) is dropped.
    // Answers whether enough distinct vertices remain for the shape to stand.
    virtual bool finishVertices(const QPointF& pos);
    // Ends the drawing without its last vertex, wherever that one is: the
    // vertex that followed the pointer, which no click put down. Answers as
    // finishVertices does.
    bool finishWithoutLastVertex();

    int areaFlag() const { return m_areaFlag; }
    QPolygonF points() const { return m_points; }
    QPolygonF initialPoints() const { return m_initialPoints; }
    bool setPoints(const QVector<QPointF>& points);
    QPolygonF scenePoints() const;
    // The path through the vertices, before widening by the pen.
    virtual QPainterPath outlinePath() const;

protected:
    // Distinct vertices a shape of this class needs.
    virtual int minimumVertices() const { return 3; }
    void setGeometryFromPoints();
    void copyVerticesTo(GraphicsPolygonItem* copy) const;

    QPolygonF m_points;
    QPolygonF m_initialPoints;

private:
    void applyAreaColours();
    void removeLastVertex();
    // Takes the vertices as the start of later stretches; answers whether
    // enough distinct ones remain.
    bool settleVertices();

    int m_areaFlag;
};
