/*
 * Snapshots an item's place and transforms, its shape geometry when it is a shape, and for a group
 * a nested snapshot of each member. restore writes the item back first, then its members, and so
 * on down.
 */
#include "ShapeState.h"

#include "GraphicsItemGroup.h"

#include <QGraphicsItemGroup>

ShapeState::ShapeState(QGraphicsItem* item)
    : m_item(item)
    , m_pos(item->pos())
    , m_rotation(item->rotation())
    , m_scale(item->scale())
    , m_transform(item->transform())
    , m_transformOrigin(item->transformOriginPoint())
{
    // Only shapes have geometry to save; other items keep just their place and transforms.
    if (const ShapeBase* shape = toShape(item)) {
        m_isShape = true;
        shape->saveGeometry(&m_geometry);
    }
    if (auto* group = qgraphicsitem_cast<QGraphicsItemGroup*>(item)) {
        for (QGraphicsItem* member : GraphicsItemGroup::membersOf(group))
            m_members.emplace_back(member);
    }
}

void ShapeState::restore() const
{
    // A default-constructed state has no item and restores nothing.
    if (!m_item)
        return;
    m_item->setPos(m_pos);
    m_item->setTransform(m_transform);
    m_item->setTransformOriginPoint(m_transformOrigin);
    m_item->setRotation(m_rotation);
    m_item->setScale(m_scale);
    if (m_isShape)
        toShape(m_item)->restoreGeometry(m_geometry);
    restoreAll(m_members);
    m_item->update();
}

std::vector<ShapeState> statesOf(const QList<QGraphicsItem*>& items, ShapeState (*take)(QGraphicsItem*))
{
    std::vector<ShapeState> states;
    states.reserve(items.size());
    for (QGraphicsItem* item : items)
        states.push_back(take ? take(item) : ShapeState(item));
    return states;
}

void restoreAll(const std::vector<ShapeState>& states)
{
    for (const ShapeState& state : states)
        state.restore();
}
