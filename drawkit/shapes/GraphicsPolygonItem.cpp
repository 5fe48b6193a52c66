/*
 * Holds a list of vertices in item coordinates and draws them as a closed polygon in colours
 * chosen by an area flag. Vertex n has handle n + 8, after the eight frame handles, so
 * moveControlPoint maps direction 9 to the first vertex. Points are added while drawing with
 * appendVertex, and the drawing is closed with finishVertices or finishWithoutLastVertex. Both
 * record m_initialPoints, the baseline that scaleFromHandle maps from. Subclasses override the
 * outline, the minimum vertex count and the recentering.
 */
#include "GraphicsPolygonItem.h"

#include "ShapePainting.h"
#include "SizeHandleRect.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

GraphicsPolygonItem::GraphicsPolygonItem(int areaFlag, QGraphicsItem* parent)
    : GraphicsItem(parent)
    , m_areaFlag(areaFlag)
{
    // The area colours are set now as well as at paint, so the hit shape
    // matches the drawn outline from the start.
    applyAreaColours();
}

void GraphicsPolygonItem::applyAreaColours()
{
    m_pen.setStyle(Qt::SolidLine);
    m_pen.setWidth(2);
    // Flag 0 draws a green outline and flag 1 a red one. The brush has alpha 0 in both, so the
    // interior stays see-through. Other flags keep the current colours.
    if (m_areaFlag == 0) {
        m_pen.setColor(QColor(0, 255, 0, 255));
        m_brush.setColor(QColor(255, 0, 0, 0));
    } else if (m_areaFlag == 1) {
        m_pen.setColor(QColor(255, 0, 0, 255));
        m_brush.setColor(QColor(255, 0, 0, 0));
    }
}

QRectF GraphicsPolygonItem::boundingRect() const
{
    return shape().controlPointRect();
}

QPainterPath GraphicsPolygonItem::outlinePath() const
{
    QPainterPath path;
    // The polygon is closed, so the last vertex is joined back to the first.
    path.addPolygon(m_points);
    path.closeSubpath();
    return path;
}

QPainterPath GraphicsPolygonItem::shape() const
{
    // The hit shape is built from the outline together with the pen. boundingRect uses the
    // control-point rect of this shape.
    return strokedShape(outlinePath(), m_pen);
}

void GraphicsPolygonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    applyAreaColours();
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    // OddEvenFill leaves the overlapping parts of a self-crossing polygon unfilled.
    painter->drawPolygon(m_points, Qt::OddEvenFill);
    if (option->state & QStyle::State_Selected)
        drawSelectionFrame(this, painter, option);
}

QString GraphicsPolygonItem::typeLabel() const
{
    return tr("polygon");
}

int GraphicsPolygonItem::appendVertex(const QPointF& scenePos)
{
    prepareGeometryChange();
    m_points.append(mapFromScene(scenePos));
    const int n = m_points.size();
    // The new vertex gets handle n + 8, so the first vertex is handle 9. The handle is shown at
    // once with state 2. The return value is the new vertex count.
    SizeHandleRect* handle = addHandle(n + 8, true);
    handle->moveTo(m_points.last().x(), m_points.last().y());
    handle->setState(2);
    return n;
}

bool GraphicsPolygonItem::finishVertices(const QPointF&)
{
    // Also with two vertices: a line clicked without a drag, or an area ended
    // after its first press, keeps only its first vertex and is refused.
    const int n = m_points.size();
    if (n >= 2) {
        const QPointF last = m_points[n - 1];
        const QPointF previous = m_points[n - 2];
        // A last vertex equal to the one before it, or exactly 1 to its right at the same y, is
        // dropped. For example, (10, 5) followed by (11, 5) loses (11, 5).
        if (last == previous || (last.x() - 1 == previous.x() && last.y() == previous.y()))
            removeLastVertex();
    }
    return settleVertices();
}

bool GraphicsPolygonItem::finishWithoutLastVertex()
{
    if (!m_points.isEmpty())
        removeLastVertex();
    return settleVertices();
}

void GraphicsPolygonItem::removeLastVertex()
{
    prepareGeometryChange();
    // This uses the same n + 8 number that appendVertex gave the handle, taken before the point is
    // removed.
    removeHandle(m_points.size() + 8);
    m_points.removeLast();
}

bool GraphicsPolygonItem::settleVertices()
{
    // The baseline is recorded even when the vertices are refused. Repeated points count once:
    // (0,0), (5,5), (0,0) counts as 2 distinct vertices.
    m_initialPoints = m_points;
    QPolygonF distinct;
    for (const QPointF& point : qAsConst(m_points)) {
        if (!distinct.contains(point))
            distinct.append(point);
    }
    return distinct.size() >= minimumVertices();
}

void GraphicsPolygonItem::setGeometryFromPoints()
{
    m_localRect = m_points.boundingRect();
    m_width = m_localRect.width();
    m_height = m_localRect.height();
}

void GraphicsPolygonItem::moveControlPoint(int dir, const QPointF& pos)
{
    const int index = dir - 9;
    // Directions up to 8 are frame handles and are not handled here; a direction past the last
    // vertex is ignored.
    if (dir <= 8 || index >= m_points.size())
        return;
    prepareGeometryChange();
    m_points[index] = mapFromScene(pos);
    setGeometryFromPoints();
    // The edited points become the new baseline, so a later stretch starts from the edited
    // outline.
    m_initialPoints = m_points;
    updateHandles(boundingRect());
}

void GraphicsPolygonItem::scaleFromHandle(int dir, double sx, double sy, const QPointF& origin)
{
    applyHandleAxes(dir, &sx, &sy);
    prepareGeometryChange();
    // Points are mapped from the baseline and not from the current points, so repeated calls
    // during one drag do not compound.
    m_points = scaleAbout(origin, sx, sy).map(m_initialPoints);
    setGeometryFromPoints();
    updateHandles(boundingRect());
}

void GraphicsPolygonItem::recenterGeometry()
{
    // Only a top-level item moves its points; a member of a group just takes its baseline.
    if (!parentItem()) {
        const QPointF offset = mapToScene(transformOriginPoint()) - mapToScene(boundingRect().center());
        const QPolygonF moved = mapToScene(m_points).translated(offset);
        prepareGeometryChange();
        m_points = mapFromScene(moved);
        setGeometryFromPoints();
        // The points move by the offset in the scene and the item moves back by the same offset.
        // The outline therefore stays in place while its centre lands on the transform origin.
        moveBy(-offset.x(), -offset.y());
        updateHandles(boundingRect());
    }
    m_initialPoints = m_points;
}

int GraphicsPolygonItem::handleCount() const
{
    // The eight frame handles plus one handle per vertex.
    return 8 + m_points.size();
}

void GraphicsPolygonItem::updateHandles(const QRectF&)
{
    // The rect passed in is ignored; the frame handles are placed on the current bounding rect,
    // then each vertex handle is moved onto its point.
    GraphicsItem::updateHandles(boundingRect());
    for (SizeHandleRect* handle : m_handles) {
        const int index = handle->direction() - 9;
        if (index >= 0 && index < m_points.size())
            handle->moveTo(m_points[index].x(), m_points[index].y());
    }
}

bool GraphicsPolygonItem::setPoints(const QVector<QPointF>& points)
{
    prepareGeometryChange();
    // The points are appended to any already present, each with handle number vertex count + 8.
    // The return value is always true.
    for (const QPointF& point : points) {
        m_points.append(point);
        addHandle(m_points.size() + 8, true);
    }
    recenterGeometry();
    updateHandles(boundingRect());
    return true;
}

QPolygonF GraphicsPolygonItem::scenePoints() const
{
    return mapToScene(m_points);
}

void GraphicsPolygonItem::copyVerticesTo(GraphicsPolygonItem* copy) const
{
    copy->m_points = m_points;
    // The copy's handles are numbered 9 onwards, one per copied vertex.
    for (int n = 1; n <= m_points.size(); ++n)
        copy->addHandle(n + 8, true);
    copyAppearanceTo(copy);
}

QGraphicsItem* GraphicsPolygonItem::duplicate() const
{
    // A copy stays the same kind of area.
    auto* copy = new GraphicsPolygonItem(m_areaFlag);
    copyVerticesTo(copy);
    copy->recenterGeometry();
    return copy;
}

void GraphicsPolygonItem::saveGeometry(ShapeGeometry* geometry) const
{
    GraphicsItem::saveGeometry(geometry);
    geometry->points = m_points;
    geometry->initialPoints = m_initialPoints;
}

void GraphicsPolygonItem::restoreGeometry(const ShapeGeometry& geometry)
{
    // Called before the points change, because the bounding rect comes from them.
    prepareGeometryChange();
    GraphicsItem::restoreGeometry(geometry);
    m_points = geometry.points;
    m_initialPoints = geometry.initialPoints;
    updateHandles(boundingRect());
}
