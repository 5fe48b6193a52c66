#include "UnGroupShapeCommand.h"

#include "GroupMembership.h"

#include "drawkit/shapes/GraphicsItemGroup.h"

UnGroupShapeCommand::UnGroupShapeCommand(QGraphicsItemGroup* group, QGraphicsScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_items(GraphicsItemGroup::membersOf(group))
    , m_group(group)
    , m_scene(scene)
    , m_states(statesOf(QList<QGraphicsItem*> { group } + m_items))
{
}

void UnGroupShapeCommand::undo()
{
    m_states.revert([this] { joinGroup(m_items, m_group, m_scene); });
    m_undone = true;
    setText(QObject::tr("Undo UnGroup %1").arg(m_items.size()));
}

void UnGroupShapeCommand::redo()
{
    if (m_undone)
        m_states.reapply([this] { leaveGroup(m_group, true); });
    else
        leaveGroup(m_group, true);
    setText(QObject::tr("Redo UnGroup %1").arg(m_items.size()));
}
