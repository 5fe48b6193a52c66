/*
 * Behaviour every shape shares: pen and brush, the handle list, and the rect and size fields that
 * subclasses reshape. Handles are SizeHandleRect children of the item, found by direction number.
 * Directions 1 to 8 run clockwise round the frame from top-left; 9 and up are control points. The
 * default operations do nothing, so a subclass overrides only what it supports. The free helpers
 * at the end hold the stretch arithmetic that shape classes have in common.
 */
#include "ShapeBase.h"

#include "SizeHandleRect.h"

#include <QGraphicsItemGroup>
#include <QTransform>

#include <algorithm>

ShapeBase::ShapeBase(QGraphicsItem* self)
    : m_pen(Qt::NoPen)
    , m_item(self)
{
    // The pen keeps the NoPen style, so this width and colour show only once a style is set.
    m_pen.setWidth(5);
    m_pen.setColor(Qt::red);
}

QString ShapeBase::typeLabel() const
{
    return QStringLiteral("AbstractType");
}

void ShapeBase::moveControlPoint(int, const QPointF&)
{
}

void ShapeBase::scaleFromHandle(int, double, double, const QPointF&)
{
}

void ShapeBase::recenterGeometry()
{
}

void ShapeBase::move(const QPointF&)
{
}

QGraphicsItem* ShapeBase::duplicate() const
{
    return nullptr;
}

int ShapeBase::handleCount() const
{
    return static_cast<int>(m_handles.size());
}

QPointF ShapeBase::handlePos(int dir) const
{
    for (const SizeHandleRect* handle : m_handles) {
        if (handle->direction() == dir)
            return handle->pos();
    }
    return QPointF();
}

void ShapeBase::updateHandles(const QRectF& r)
{
    // Indexed by direction minus 1: 1 top-left, 2 top middle, 3 top-right, 4 right middle, 5
    // bottom-right, 6 bottom middle, 7 bottom-left, 8 left middle. Control handles are skipped
    // here and placed by subclasses.
    const QPointF places[8] = {
        r.topLeft(),
        QPointF(r.x() + r.width() / 2, r.y()),
        r.topRight(),
        QPointF(r.x() + r.width(), r.y() + r.height() / 2),
        r.bottomRight(),
        QPointF(r.x() + r.width() / 2, r.y() + r.height()),
        r.bottomLeft(),
        QPointF(r.x(), r.y() + r.height() / 2),
    };
    for (SizeHandleRect* handle : m_handles) {
        const int dir = handle->direction();
        if (dir >= 1 && dir <= 8)
            handle->moveTo(places[dir - 1].x(), places[dir - 1].y());
    }
}

void ShapeBase::saveGeometry(ShapeGeometry* geometry) const
{
    geometry->localRect = m_localRect;
    geometry->width = m_width;
    geometry->height = m_height;
}

void ShapeBase::restoreGeometry(const ShapeGeometry& geometry)
{
    m_localRect = geometry.localRect;
    m_width = geometry.width;
    m_height = geometry.height;
}

bool ShapeBase::hasHandle(int dir) const
{
    return std::any_of(
        m_handles.begin(), m_handles.end(), [dir](const SizeHandleRect* handle) { return handle->direction() == dir; });
}

QPointF ShapeBase::oppositeHandlePos(int dir) const
{
    // The opposite handle is four steps round the frame: 1 gives 5, 2 gives 6, 5 gives 1 and 8
    // gives 4.
    if (dir < 1 || dir > 8)
        return QPointF();
    // Looked up by direction, so a shape without frame handles answers (0, 0).
    return handlePos((dir + 3) % 8 + 1);
}

int ShapeBase::handleAt(const QPointF& scenePos) const
{
    for (const SizeHandleRect* handle : m_handles) {
        // Each handle tests the point in its own coordinates, and handles ignore transformations,
        // so the hit area stays the handle's size on screen. The earliest handle in the list wins.
        if (handle->contains(handle->mapFromScene(scenePos)))
            return handle->direction();
    }
    return 0;
}

void ShapeBase::setHandleState(int state)
{
    for (SizeHandleRect* handle : m_handles)
        handle->setState(state);
}

void ShapeBase::setWidth(double width)
{
    // Recentring is what rebuilds the rect from the new size.
    m_width = width;
    recenterGeometry();
}

void ShapeBase::setHeight(double height)
{
    m_height = height;
    recenterGeometry();
}

SizeHandleRect* ShapeBase::addHandle(int dir, bool control)
{
    // The handle is a child of the item, so it is drawn with it and moves with it.
    auto* handle = new SizeHandleRect(m_item, dir, control);
    m_handles.push_back(handle);
    return handle;
}

void ShapeBase::addFrameHandles()
{
    m_handles.reserve(8);
    for (int dir = 1; dir <= 8; ++dir)
        addHandle(dir, false);
}

void ShapeBase::removeHandle(int dir)
{
    const auto found = std::find_if(
        m_handles.begin(), m_handles.end(), [dir](const SizeHandleRect* handle) { return handle->direction() == dir; });
    if (found == m_handles.end())
        return;
    // The handle is deleted first, then its pointer is erased from the list.
    delete *found;
    m_handles.erase(found);
}

void ShapeBase::removeAllHandles()
{
    for (SizeHandleRect* handle : m_handles)
        delete handle;
    m_handles.clear();
}

void ShapeBase::copyAppearanceTo(ShapeBase* copy) const
{
    QGraphicsItem* target = copy->item();
    copy->m_width = m_width;
    copy->m_height = m_height;
    target->setPos(m_item->pos());
    copy->m_pen = m_pen;
    copy->m_brush = m_brush;
    target->setTransform(m_item->transform());
    target->setTransformOriginPoint(m_item->transformOriginPoint());
    target->setRotation(m_item->rotation());
    target->setScale(m_item->scale());
    // The copy is raised 0.1 above the original so it draws on top.
    target->setZValue(m_item->zValue() + 0.1);
}

ShapeBase* toShape(QGraphicsItem* item)
{
    return dynamic_cast<ShapeBase*>(item);
}

const ShapeBase* toShape(const QGraphicsItem* item)
{
    return dynamic_cast<const ShapeBase*>(item);
}

bool isInGroup(const QGraphicsItem* item)
{
    return item->parentItem() && item->parentItem()->type() == QGraphicsItemGroup::Type;
}

void applyHandleAxes(int dir, double* sx, double* sy)
{
    // Handles 2 and 6 sit mid-edge at the top and bottom and move only vertically, so the
    // horizontal scale is held at 1; handles 4 and 8 hold the vertical one.
    if (dir == 2 || dir == 6)
        *sx = 1;
    if (dir == 4 || dir == 8)
        *sy = 1;
}

QTransform scaleAbout(const QPointF& origin, double sx, double sy)
{
    QTransform transform;
    // The origin maps to itself. With origin (10,0) and sx 2, the point (20,0) goes to (30,0).
    transform.translate(origin.x(), origin.y());
    transform.scale(sx, sy);
    transform.translate(-origin.x(), -origin.y());
    return transform;
}
