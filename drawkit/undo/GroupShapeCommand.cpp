#include "GroupShapeCommand.h"

#include "GroupMembership.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsItemGroup.h"

namespace {

// The members as they were before they went into the group.
std::vector<ShapeState> statesBeforeGrouping(QGraphicsItemGroup* group, const QList<QGraphicsItem*>& members)
{
    std::vector<ShapeState> states { ShapeState(group) };
    for (QGraphicsItem* member : members)
        states.push_back(DrawScene::stateBeforeEdit(member));
    return states;
}

} // namespace

GroupShapeCommand::GroupShapeCommand(QGraphicsItemGroup* group, QGraphicsScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_items(GraphicsItemGroup::membersOf(group))
    , m_group(group)
    , m_scene(scene)
    , m_states(statesBeforeGrouping(group, m_items))
{
}

void GroupShapeCommand::undo()
{
    m_states.revert([this] { leaveGroup(m_group, false); });
    m_undone = true;
    setText(QObject::tr("Undo Group %1").arg(m_items.size()));
}

void GroupShapeCommand::redo()
{
    // The first redo finds the group made already.
    if (m_undone)
        m_states.reapply([this] { joinGroup(m_items, m_group, m_scene); });
    else
        joinGroup({}, m_group, m_scene);
    setText(QObject::tr("Redo Group %1").arg(m_items.size()));
}
