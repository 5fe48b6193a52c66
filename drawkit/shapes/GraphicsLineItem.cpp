/*
 * Draws a straight segment between the first two vertices, always red and 5 wide. The constructor
 * drops all handles, so the handles it has come from the vertices. recenterGeometry only records
 * the starting points and never moves the item.
 */
#include "GraphicsLineItem.h"

#include <QPainter>

GraphicsLineItem::GraphicsLineItem(QGraphicsItem* parent)
    : GraphicsPolygonItem(0, parent)
{
    // Set now as well as at paint, so the hit shape matches the drawn line from the start.
    applyLinePen();
    // With no frame handles left, vertices added later bring handles 9 and 10.
    removeAllHandles();
}

void GraphicsLineItem::applyLinePen()
{
    m_pen = QPen(QColor(255, 0, 0, 255));
    m_pen.setWidth(5);
}

QPainterPath GraphicsLineItem::outlinePath() const
{
    QPainterPath path;
    // With fewer than two vertices the path is empty, so there is nothing to hit.
    if (m_points.size() > 1) {
        path.moveTo(m_points[0]);
        path.lineTo(m_points[1]);
    }
    return path;
}

void GraphicsLineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The pen is reset on every paint, so a pen set from elsewhere never shows.
    applyLinePen();
    painter->setPen(m_pen);
    if (m_points.size() > 1)
        painter->drawLine(m_points[0], m_points[1]);
}

QString GraphicsLineItem::typeLabel() const
{
    return tr("line");
}

void GraphicsLineItem::recenterGeometry()
{
    // The item's origin stays where it is; only the scaling baseline is taken.
    m_initialPoints = m_points;
}

QPointF GraphicsLineItem::oppositePoint(int dir) const
{
    if (dir >= 5 && dir <= 7)
        return handlePos(9);
    // handlePos(10) is the second vertex's handle, the end away from directions 1 to 4 and 8.
    if ((dir >= 1 && dir <= 4) || dir == 8)
        return handlePos(10);
    return QPointF();
}

QGraphicsItem* GraphicsLineItem::duplicate() const
{
    auto* copy = new GraphicsLineItem();
    copyVerticesTo(copy);
    copy->m_initialPoints = m_initialPoints;
    // Handles are placed on the copied vertices; the copy stays where the source's points put it.
    copy->updateHandles(copy->boundingRect());
    return copy;
}
