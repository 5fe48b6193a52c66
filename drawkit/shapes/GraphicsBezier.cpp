/*
 * Draws either a chain of cubic curves or a polyline through the inherited vertex list. The
 * outline built here is what both painting and the inherited hit shape use. A duplicate keeps the
 * curve mode and the vertices.
 */
#include "GraphicsBezier.h"

#include "ShapePainting.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

GraphicsBezier::GraphicsBezier(bool isBezier, QGraphicsItem* parent)
    : GraphicsPolygonItem(0, parent)
    , m_isBezier(isBezier)
{
    m_pen = QPen(Qt::black);
    m_brush = Qt::NoBrush;
}

QPainterPath GraphicsBezier::outlinePath() const
{
    QPainterPath path;
    if (m_points.isEmpty())
        return path;
    path.moveTo(m_points[0]);
    int i = 1;
    if (m_isBezier) {
        // Each cubic segment uses three vertices. With five vertices this draws one cubic through
        // 1, 2 and 3 and then a straight segment to vertex 4; without curve mode every vertex is
        // joined by a line.
        for (; i + 2 < m_points.size(); i += 3)
            path.cubicTo(m_points[i], m_points[i + 1], m_points[i + 2]);
    }
    for (; i < m_points.size(); ++i)
        path.lineTo(m_points[i]);
    return path;
}

void GraphicsBezier::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawPath(outlinePath());
    // When selected, the control polygon is drawn in light gray with a zero-width pen, on top of
    // the curve.
    if (option->state & QStyle::State_Selected) {
        painter->setPen(QPen(Qt::lightGray, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(m_points);
        drawSelectionFrame(this, painter, option);
    }
}

QString GraphicsBezier::typeLabel() const
{
    return tr("bezier");
}

QGraphicsItem* GraphicsBezier::duplicate() const
{
    auto* copy = new GraphicsBezier(m_isBezier);
    copyVerticesTo(copy);
    // Recentering after the copy gives the new item its own origin.
    copy->recenterGeometry();
    return copy;
}
