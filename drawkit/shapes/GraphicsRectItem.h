#pragma once

#include "GraphicsItem.h"

// A rectangle, plain or with rounded corners whose radii (fractions of the
// width and height) follow control handles 9 (vertical) and 10 (horizontal).
class GraphicsRectItem : public GraphicsItem {
public:
    GraphicsRectItem(const QRect& rect, bool isRound, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString typeLabel() const override;
    int shapeKind() const override { return 2; }
    void moveControlPoint(int dir, const QPointF& pos) override;
    void scaleFromHandle(int dir, double sx, double sy, const QPointF& origin) override;
    void recenterGeometry() override;
    void move(const QPointF& delta) override;
    QGraphicsItem* duplicate() const override;
    void updateHandles(const QRectF& r) override;
    void saveGeometry(ShapeGeometry* geometry) const override;
    void restoreGeometry(const ShapeGeometry& geometry) override;

    bool isRound() const { return m_isRound; }
    double ratioX() const { return m_ratioX; }
    double ratioY() const { return m_ratioY; }
    double radiusX() const;
    double radiusY() const;
    // Where the last stretch was anchored, marked by a small cross.
    QPointF originPoint() const { return m_originPoint; }

protected:
    QRectF m_initialRect;

private:
    bool m_isRound;
    double m_ratioY = 1.0 / 3;
    double m_ratioX = 0.1;
    QPointF m_originPoint;
};
