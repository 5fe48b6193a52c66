#pragma once

#include "GraphicsRectItem.h"

// An ellipse, or an elliptic pie between a start angle (handle 9) and an end
// angle (handle 10), whole degrees counter-clockwise from the positive x axis.
class GraphicsEllipseItem : public GraphicsRectItem {
public:
    explicit GraphicsEllipseItem(const QRect& rect, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString typeLabel() const override;
    void moveControlPoint(int dir, const QPointF& pos) override;
    QGraphicsItem* duplicate() const override;
    void updateHandles(const QRectF& r) override;
    void saveGeometry(ShapeGeometry* geometry) const override;
    void restoreGeometry(const ShapeGeometry& geometry) override;

    int startAngle() const { return m_startAngle; }
    int endAngle() const { return m_endAngle; }
    // A pie rather than a whole ellipse.
    bool isPie() const;

private:
    // The drawn span [a, a + span], at most one full turn.
    void span(int* a, int* span) const;
    QPointF pointAtAngle(int degrees) const;

    int m_startAngle = 40;
    int m_endAngle = 400;
};
