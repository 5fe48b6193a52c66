/*
 * Implements a rectangle shape kept in own coordinates as m_localRect, with m_initialRect as the
 * base that every stretch scales from. During a drag, scaleFromHandle is called again and again
 * against that same base. recenterGeometry then centres the rect on the origin and makes it the
 * new base. Rounded corners get their radii from two ratios times the current size; control
 * handles 9 and 10 set those ratios and show them. saveGeometry and restoreGeometry carry the
 * rect, the base, the anchor point and the ratios, so undo can put the shape back exactly.
 */
#include "GraphicsRectItem.h"

#include "ShapePainting.h"
#include "SizeHandleRect.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

GraphicsRectItem::GraphicsRectItem(const QRect& rect, bool isRound, QGraphicsItem* parent)
    : GraphicsItem(parent)
    , m_isRound(isRound)
{
    // The size comes from the integer rect and matches m_localRect until a stretch changes both.
    m_width = rect.width();
    m_height = rect.height();
    m_initialRect = QRectF(rect);
    m_localRect = m_initialRect;
    // Only the rounded variant gets the two radius handles; a plain rectangle has no control
    // points.
    if (m_isRound) {
        addHandle(9, true);
        addHandle(10, true);
    }
    updateHandles(boundingRect());
}

QRectF GraphicsRectItem::boundingRect() const
{
    return m_localRect;
}

double GraphicsRectItem::radiusX() const
{
    // The ratio times the width, plus 0.5: width 200 and ratio 0.1 give 20.5. A zero ratio gives
    // 0, so there is no rounding at all.
    return m_ratioX > 0 ? m_width * m_ratioX + 0.5 : 0;
}

double GraphicsRectItem::radiusY() const
{
    return m_ratioY > 0 ? m_height * m_ratioY + 0.5 : 0;
}

QPainterPath GraphicsRectItem::shape() const
{
    QPainterPath path;
    if (m_isRound)
        path.addRoundedRect(m_localRect, radiusX(), radiusY(), Qt::AbsoluteSize);
    else
        path.addRect(m_localRect);
    return path;
}

void GraphicsRectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    if (m_isRound)
        painter->drawRoundedRect(rect(), radiusX(), radiusY(), Qt::AbsoluteSize);
    else
        painter->drawRect(rect().toRect());
    painter->setPen(Qt::blue);
    // A cross 6 units each way marks the anchor of the last stretch, with the point truncated to
    // integers.
    const int x = static_cast<int>(m_originPoint.x());
    const int y = static_cast<int>(m_originPoint.y());
    painter->drawLine(x - 6, y, x + 6, y);
    painter->drawLine(x, y - 6, x, y + 6);
    if (option->state & QStyle::State_Selected)
        drawSelectionFrame(this, painter, option);
}

QString GraphicsRectItem::typeLabel() const
{
    return tr("rectangle");
}

void GraphicsRectItem::moveControlPoint(int dir, const QPointF& pos)
{
    const QPointF p = mapFromParent(pos);
    const QRectF r = rect();
    // Handle 9 is clamped between the top and the centre, so the ratio runs from 0 to 0.5. With
    // top -50, height 100 and a pointer at y -30, the ratio is 20 / 100 = 0.2. A zero height
    // counts as 1 so the division stays defined.
    if (dir == 9) {
        int y = static_cast<int>(p.y());
        if (y > r.center().y())
            y = static_cast<int>(r.center().y());
        if (r.top() > y)
            y = static_cast<int>(r.top());
        int h = static_cast<int>(r.height());
        if (h == 0)
            h = 1;
        m_ratioY = static_cast<float>(std::abs(r.top() - y)) / static_cast<float>(h);
    } else if (dir == 10) {
        int x = static_cast<int>(p.x());
        if (r.center().x() > x)
            x = static_cast<int>(r.center().x());
        if (x > r.right())
            x = static_cast<int>(r.right());
        int w = static_cast<int>(r.width());
        if (w == 0)
            w = 1;
        m_ratioX = static_cast<float>(std::abs(r.right() - x)) / static_cast<float>(w);
    }
    // The radii change the shape, so the scene must hear of it before the handles move.
    prepareGeometryChange();
    updateHandles(boundingRect());
}

void GraphicsRectItem::scaleFromHandle(int dir, double sx, double sy, const QPointF& origin)
{
    // The scale is applied to m_initialRect, not to the current rect, so repeated calls in one
    // drag do not compound. With base (-50,-25,100,50), origin (-50,-25) and sx 2, the result is
    // (-50,-25,200,50).
    applyHandleAxes(dir, &sx, &sy);
    m_originPoint = origin;
    prepareGeometryChange();
    m_localRect = scaleAbout(origin, sx, sy).mapRect(m_initialRect);
    m_width = m_localRect.width();
    m_height = m_localRect.height();
    updateHandles(boundingRect());
}

void GraphicsRectItem::recenterGeometry()
{
    // Only top-level items are rebuilt around their origin. A group member keeps its rect, but
    // either way the current rect becomes the base of the next stretch.
    if (!parentItem()) {
        // This is the scene distance between the pivot and the rect's centre. The rect is rebuilt
        // around (0,0) with the pivot there, and moveBy makes up the difference so the drawing
        // stays where it was.
        const QPointF offset = mapToScene(transformOriginPoint()) - mapToScene(m_localRect.center());
        prepareGeometryChange();
        m_localRect = QRectF(-m_width / 2, -m_height / 2, m_width, m_height);
        m_width = m_localRect.width();
        m_height = m_localRect.height();
        setTransformOriginPoint(m_localRect.center());
        moveBy(-offset.x(), -offset.y());
        m_originPoint = QPointF();
        updateHandles(boundingRect());
    }
    m_initialRect = m_localRect;
}

void GraphicsRectItem::move(const QPointF& delta)
{
    moveBy(delta.x(), delta.y());
}

QGraphicsItem* GraphicsRectItem::duplicate() const
{
    // The copy is built from the integer rect with the radius ratios copied over, then recentred
    // so it starts with its own base.
    auto* copy = new GraphicsRectItem(rect().toRect(), m_isRound);
    copyAppearanceTo(copy);
    copy->m_ratioY = m_ratioY;
    copy->m_ratioX = m_ratioX;
    copy->recenterGeometry();
    return copy;
}

void GraphicsRectItem::updateHandles(const QRectF& r)
{
    // The frame handles are placed first. Handle 9 then sits on the right edge at ratioY of the
    // height below the top, and handle 10 on the top edge at ratioX of the width in from the
    // right.
    GraphicsItem::updateHandles(r);
    if (!m_isRound)
        return;
    for (SizeHandleRect* handle : m_handles) {
        if (handle->direction() == 9)
            handle->moveTo(r.right(), r.top() + r.height() * m_ratioY);
        else if (handle->direction() == 10)
            handle->moveTo(r.right() - r.width() * m_ratioX, r.top());
    }
}

void GraphicsRectItem::saveGeometry(ShapeGeometry* geometry) const
{
    GraphicsItem::saveGeometry(geometry);
    geometry->initialRect = m_initialRect;
    geometry->originPoint = m_originPoint;
    geometry->ratioX = m_ratioX;
    geometry->ratioY = m_ratioY;
}

void GraphicsRectItem::restoreGeometry(const ShapeGeometry& geometry)
{
    // This is called before the base class replaces m_localRect, so the scene sees the old bounds
    // go.
    prepareGeometryChange();
    GraphicsItem::restoreGeometry(geometry);
    m_initialRect = geometry.initialRect;
    m_originPoint = geometry.originPoint;
    m_ratioX = geometry.ratioX;
    m_ratioY = geometry.ratioY;
    updateHandles(boundingRect());
}
