/*
 * Keeps one undo step for a control-handle drag. The constructor takes the item's state before the
 * edit from DrawScene::stateBeforeEdit and tags the command with the current drag number. The
 * first redo, which runs when the command is pushed, changes nothing, because the drag has already
 * moved the handle. Later undos and redos switch between the stored before and after states.
 * mergeWith folds a newer push into this one.
 */
#include "ControlShapeCommand.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/tools/DrawTool.h"

#include <QGraphicsItem>

ControlShapeCommand::ControlShapeCommand(QGraphicsItem* item, int handle, const QPointF& newPos, const QPointF& lastPos)
    : m_item(item)
    , m_handle(handle)
    , m_oldPos(lastPos)
    , m_newPos(newPos)
    , m_dragSequence(DrawTool::dragSequence)
    , m_states({ DrawScene::stateBeforeEdit(item) })
{
}

void ControlShapeCommand::undo()
{
    m_states.revert();
    // After the first undo, redo has to restore the after state that revert captured.
    m_firstRun = false;
    setText(QObject::tr("Undo Control %1,%2").arg(m_oldPos.x()).arg(m_oldPos.y()));
}

void ControlShapeCommand::redo()
{
    if (!m_firstRun)
        m_states.reapply();
    setText(QObject::tr("Redo Control %1,%2").arg(m_newPos.x()).arg(m_newPos.y()));
}

bool ControlShapeCommand::mergeWith(const QUndoCommand* other)
{
    // Checking the id first is what makes the static_cast below valid.
    if (other->id() != Id)
        return false;
    const auto* newer = static_cast<const ControlShapeCommand*>(other);
    // Pushes merge only if they share the item, the handle and the drag number. m_states is not
    // touched, so the merged step still returns to the state from the start of the drag.
    if (newer->m_item != m_item || newer->m_handle != m_handle || newer->m_dragSequence != m_dragSequence)
        return false;
    m_handle = newer->m_handle;
    m_oldPos = newer->m_oldPos;
    m_newPos = newer->m_newPos;
    setText(QObject::tr(" mergeWith Control %1,%2,%3").arg(m_newPos.x()).arg(m_newPos.y()).arg(m_handle));
    return true;
}
