/*
 * Draws an ellipse, or an elliptic pie cut between two angles that handles 9 and 10 control.
 * span() reduces the two angles to a start and a sweep of at most a full turn. isPie, shape,
 * boundingRect and paint all read that result. Dragging an angle handle turns the cursor position
 * into whole degrees, orders the pair and moves the handles onto the rim. Saving and restoring
 * geometry carry the angles along with the inherited rectangle state.
 */
#include "GraphicsEllipseItem.h"

#include "ShapePainting.h"
#include "SizeHandleRect.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <algorithm>
#include <cmath>

GraphicsEllipseItem::GraphicsEllipseItem(const QRect& rect, QGraphicsItem* parent)
    : GraphicsRectItem(rect, false, parent)
{
    // Handles 9 and 10 are the start and end angle handles; updateHandles places them on the rim.
    addHandle(9, true);
    addHandle(10, true);
    updateHandles(boundingRect());
}

void GraphicsEllipseItem::span(int* a, int* span) const
{
    *a = std::min(m_startAngle, m_endAngle);
    // Start -30 and end 60 give a = -30 and span 90. The defaults 40 and 400 give span 360, capped
    // so that a gap wider than a turn still draws one turn.
    const int b = std::max(m_startAngle, m_endAngle);
    *span = std::min(b - *a, 360);
}

bool GraphicsEllipseItem::isPie() const
{
    int a = 0;
    int degrees = 0;
    span(&a, &degrees);
    // A span of 0 or 360 counts as a whole ellipse, so two equal angles also draw the full
    // ellipse.
    return degrees % 360 != 0;
}

QPainterPath GraphicsEllipseItem::shape() const
{
    QPainterPath path;
    if (m_localRect.isNull())
        return path;
    int a = 0;
    int degrees = 0;
    span(&a, &degrees);
    if (isPie()) {
        path.moveTo(m_localRect.center());
        // The pie starts at the centre and then follows the arc; closeSubpath joins the arc's end
        // back to the centre.
        path.arcTo(m_localRect, a, degrees);
    } else {
        path.addEllipse(m_localRect);
    }
    path.closeSubpath();
    return path;
}

QRectF GraphicsEllipseItem::boundingRect() const
{
    // The bounding rect is derived from the shape, so a small pie has a smaller rect than the
    // whole ellipse.
    return shape().controlPointRect();
}

void GraphicsEllipseItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->setPen(m_pen);
    // Only the brush colour is kept, so the fill is always a solid pattern.
    painter->setBrush(QBrush(m_brush.color()));
    int a = 0;
    int degrees = 0;
    span(&a, &degrees);
    // QPainter takes pie angles in sixteenths of a degree, hence the factor of 16.
    if (isPie())
        painter->drawPie(m_localRect, a * 16, degrees * 16);
    else
        painter->drawEllipse(m_localRect);
    if (option->state & QStyle::State_Selected)
        drawSelectionFrame(this, painter, option);
}

QString GraphicsEllipseItem::typeLabel() const
{
    return tr("ellipse");
}

void GraphicsEllipseItem::moveControlPoint(int dir, const QPointF& pos)
{
    const QPointF d = mapFromScene(pos) - m_localRect.center();
    // y points down, so angles grow counter-clockwise on screen.
    const int angle = static_cast<int>(-std::atan2(d.y(), d.x()) * 180 / M_PI);
    if (dir == 9)
        m_startAngle = angle;
    else if (dir == 10)
        m_endAngle = angle;
    // Called before the angles change the shape, because boundingRect depends on them.
    prepareGeometryChange();
    // For example, start 40 and end 400, with the end dragged to 10: the start becomes -320,
    // giving a span of 330 degrees.
    if (m_startAngle > m_endAngle)
        m_startAngle -= 360;
    if (m_endAngle < m_startAngle)
        std::swap(m_startAngle, m_endAngle);
    // A gap larger than a turn falls back to the default angles, which draw a whole ellipse.
    if (std::abs(m_endAngle - m_startAngle) > 360) {
        m_startAngle = 40;
        m_endAngle = 400;
    }
    updateHandles(boundingRect());
}

QGraphicsItem* GraphicsEllipseItem::duplicate() const
{
    // The rect is rounded to integers by toRect.
    auto* copy = new GraphicsEllipseItem(m_localRect.toRect());
    copyAppearanceTo(copy);
    copy->m_startAngle = m_startAngle;
    copy->m_endAngle = m_endAngle;
    copy->recenterGeometry();
    return copy;
}

QPointF GraphicsEllipseItem::pointAtAngle(int degrees) const
{
    // The angle is negated because y points down. At 90 degrees, sin(-90°) is -1, so the point
    // lands h/2 above the centre.
    const double radians = qDegreesToRadians(static_cast<double>(-degrees));
    return m_localRect.center() + QPointF(m_width / 2 * std::cos(radians), m_height / 2 * std::sin(radians));
}

void GraphicsEllipseItem::updateHandles(const QRectF& r)
{
    // The base class places the frame handles; the two angle handles are then moved onto the rim.
    GraphicsRectItem::updateHandles(r);
    for (SizeHandleRect* handle : m_handles) {
        if (handle->direction() == 9 || handle->direction() == 10) {
            const QPointF p = pointAtAngle(handle->direction() == 9 ? m_startAngle : m_endAngle);
            handle->moveTo(p.x(), p.y());
        }
    }
}

void GraphicsEllipseItem::saveGeometry(ShapeGeometry* geometry) const
{
    GraphicsRectItem::saveGeometry(geometry);
    geometry->startAngle = m_startAngle;
    geometry->endAngle = m_endAngle;
}

void GraphicsEllipseItem::restoreGeometry(const ShapeGeometry& geometry)
{
    m_startAngle = geometry.startAngle;
    m_endAngle = geometry.endAngle;
    GraphicsRectItem::restoreGeometry(geometry);
}
