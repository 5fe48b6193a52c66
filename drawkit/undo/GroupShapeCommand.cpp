#include "GroupShapeCommand.h"

#include "GroupMembership.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsItemGroup.h"

GroupShapeCommand::GroupShapeCommand(QGraphicsItemGroup* group, QGraphicsScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_items(GraphicsItemGroup::membersOf(group))
    , m_group(group)
    , m_scene(scene)
    // The members as they were before they went into the group.
    , m_states(statesOf(QList<QGraphicsItem*> { group } + m_items, &DrawScene::stateBeforeEdit))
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
