/*
 * Treats a set of child shapes as one shape. Its bounding rect is stored rather than taken from
 * its children, so the handles are not part of it. The stored rect is rebuilt from the members
 * when it is null. Stretching scales the stored starting rect and passes the same factors to each
 * member. Grouping, duplicating and ancestor lookup are static helpers that work on plain item
 * lists.
 */
#include "GraphicsItemGroup.h"

#include "ShapePainting.h"
#include "SizeHandleRect.h"

#include <QGraphicsScene>
#include <QStyleOptionGraphicsItem>

GraphicsItemGroup::GraphicsItemGroup(QGraphicsItem* parent)
    : AbstractShapeType<QGraphicsItemGroup>(parent)
{
    addFrameHandles();
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

QRectF GraphicsItemGroup::boundingRect() const
{
    // The stored rect, not childrenBoundingRect, so the handle children never widen it.
    return m_itemsBoundingRect;
}

void GraphicsItemGroup::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // Members paint themselves as child items; the group draws only its selection frame.
    if (option->state & QStyle::State_Selected)
        drawSelectionFrame(this, painter, option);
}

QString GraphicsItemGroup::typeLabel() const
{
    return tr("group");
}

QList<QGraphicsItem*> GraphicsItemGroup::membersOf(const QGraphicsItemGroup* group)
{
    QList<QGraphicsItem*> result;
    for (QGraphicsItem* child : group->childItems()) {
        // Handles are SizeHandleRect children and are told apart with dynamic_cast.
        if (!dynamic_cast<SizeHandleRect*>(child))
            result.append(child);
    }
    return result;
}

QRectF GraphicsItemGroup::membersRect() const
{
    // The members' own outlines: their handles, children too, would widen it.
    QRectF bounds;
    for (const QGraphicsItem* member : members())
        bounds |= member->mapRectToParent(member->boundingRect());
    return bounds;
}

QVariant GraphicsItemGroup::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // A group inside a group is never selected on its own: Qt hands its selection to the outer group.
    if (change == ItemSelectedHasChanged) {
        setHandleState(value.toBool() ? 2 : 0);
        // Selecting the group recenters it, which also rebuilds its rect if that rect is still
        // null.
        if (value.toBool())
            recenterGeometry();
    }
    return QGraphicsItemGroup::itemChange(change, value);
}

void GraphicsItemGroup::moveControlPoint(int dir, const QPointF&)
{
    // Directions 8 and above only refresh the handles; the group has no vertices to move.
    if (dir >= 8)
        updateHandles(boundingRect());
}

void GraphicsItemGroup::scaleFromHandle(int dir, double sx, double sy, const QPointF& origin)
{
    applyHandleAxes(dir, &sx, &sy);
    for (QGraphicsItem* member : members()) {
        // Each member gets the origin in its own coordinates; items that toShape does not accept
        // are not scaled.
        if (ShapeBase* shape = toShape(member))
            shape->scaleFromHandle(dir, sx, sy, mapToItem(member, origin));
    }
    prepareGeometryChange();
    // The rect is rebuilt from m_initialRect on every call, so repeated calls during one drag do
    // not compound the scaling.
    m_itemsBoundingRect = scaleAbout(origin, sx, sy).mapRect(m_initialRect);
    m_width = m_itemsBoundingRect.width();
    m_height = m_itemsBoundingRect.height();
    updateHandles(boundingRect());
}

void GraphicsItemGroup::recenterGeometry()
{
    // A null rect means the group has not been measured yet, so it is taken from the members.
    if (m_itemsBoundingRect.isNull()) {
        prepareGeometryChange();
        m_itemsBoundingRect = membersRect();
    }
    const QPointF offset = mapToScene(transformOriginPoint()) - mapToScene(m_itemsBoundingRect.center());
    // The rect at this moment becomes the starting rect for later scaling.
    m_initialRect = m_itemsBoundingRect;
    m_width = m_itemsBoundingRect.width();
    m_height = m_itemsBoundingRect.height();
    // The transform is shifted by the offset and the item is moved back by the same offset. The
    // transform origin is then put at the rect's centre.
    setTransform(QTransform(transform()).translate(offset.x(), offset.y()));
    setTransformOriginPoint(m_itemsBoundingRect.center());
    moveBy(-offset.x(), -offset.y());
    // Members are recentered after the group itself.
    for (QGraphicsItem* member : members()) {
        if (ShapeBase* shape = toShape(member))
            shape->recenterGeometry();
    }
    updateHandles(boundingRect());
}

QGraphicsItem* GraphicsItemGroup::commonAncestor(const QList<QGraphicsItem*>& items)
{
    if (items.isEmpty())
        return nullptr;
    QList<QGraphicsItem*> ancestors;
    // The chain starts at the first item's parent. For example, if A sits under G under R and B
    // sits under R, the list is [G, R].
    for (QGraphicsItem* parent = items.first()->parentItem(); parent; parent = parent->parentItem())
        ancestors.append(parent);
    if (ancestors.isEmpty())
        return nullptr;
    QGraphicsItem* common = nullptr;
    // With a single item this loop never runs, so the result is null. Each later item's chain
    // starts at the item itself and stops at its first hit. The common ancestor returned is the
    // one found for the last item.
    for (int i = 1; i < items.size(); ++i) {
        QGraphicsItem* found = nullptr;
        for (QGraphicsItem* link = items[i]; link && !found; link = link->parentItem()) {
            if (ancestors.contains(link))
                found = link;
        }
        if (!found)
            return nullptr;
        common = found;
    }
    return common;
}

GraphicsItemGroup* GraphicsItemGroup::groupItems(const QList<QGraphicsItem*>& items, QGraphicsScene* scene)
{
    auto* group = new GraphicsItemGroup(commonAncestor(items));
    // A group with a parent reaches the scene through that parent; only a top-level group is added
    // here.
    if (scene && !group->parentItem())
        scene->addItem(group);
    for (QGraphicsItem* item : items) {
        // Each item is deselected before it joins, and items that isInGroup accepts are left out.
        item->setSelected(false);
        if (!isInGroup(item))
            group->addToGroup(item);
    }
    return group;
}

QList<QGraphicsItem*> GraphicsItemGroup::duplicateChildren() const
{
    QList<QGraphicsItem*> copies;
    for (QGraphicsItem* member : members()) {
        if (const ShapeBase* shape = toShape(member)) {
            if (QGraphicsItem* copy = shape->duplicate())
                copies.append(copy);
        }
    }
    return copies;
}

QGraphicsItem* GraphicsItemGroup::duplicate() const
{
    // Without a scene the copy stays out of any scene until the caller adds it.
    GraphicsItemGroup* copy = groupItems(duplicateChildren());
    copyAppearanceTo(copy);
    copy->recenterGeometry();
    // recenterGeometry sets the width and height from the rect, so the source's values are written
    // again afterwards.
    copy->m_width = m_width;
    copy->m_height = m_height;
    return copy;
}

void GraphicsItemGroup::saveGeometry(ShapeGeometry* geometry) const
{
    ShapeBase::saveGeometry(geometry);
    geometry->itemsRect = m_itemsBoundingRect;
    geometry->initialRect = m_initialRect;
}

void GraphicsItemGroup::restoreGeometry(const ShapeGeometry& geometry)
{
    // Called before the rect changes, since boundingRect returns it.
    prepareGeometryChange();
    ShapeBase::restoreGeometry(geometry);
    m_itemsBoundingRect = geometry.itemsRect;
    m_initialRect = geometry.initialRect;
    updateHandles(boundingRect());
}
