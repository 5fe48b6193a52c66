#include "GroupShapeCommand.h"

#include "GroupMembership.h"

#include "drawkit/shapes/GraphicsItemGroup.h"

GroupShapeCommand::GroupShapeCommand(QGraphicsItemGroup* group, QGraphicsScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_items(GraphicsItemGroup::membersOf(group))
    , m_group(group)
    , m_scene(scene)
{
}

void GroupShapeCommand::undo()
{
    leaveGroup(m_group, false);
    m_undone = true;
    setText(QObject::tr("Undo Group %1").arg(m_items.size()));
}

void GroupShapeCommand::redo()
{
    // The first redo finds the group made already.
    joinGroup(m_undone ? m_items : QList<QGraphicsItem*>(), m_group, m_scene);
    setText(QObject::tr("Redo Group %1").arg(m_items.size()));
}
