#include "UnGroupShapeCommand.h"

#include "GroupMembership.h"

#include "drawkit/shapes/GraphicsItemGroup.h"

UnGroupShapeCommand::UnGroupShapeCommand(QGraphicsItemGroup* group, QGraphicsScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_items(GraphicsItemGroup::membersOf(group))
    , m_group(group)
    , m_scene(scene)
{
}

void UnGroupShapeCommand::undo()
{
    joinGroup(m_items, m_group, m_scene);
    setText(QObject::tr("Undo UnGroup %1").arg(m_items.size()));
}

void UnGroupShapeCommand::redo()
{
    leaveGroup(m_group, true);
    setText(QObject::tr("Redo UnGroup %1").arg(m_items.size()));
}
