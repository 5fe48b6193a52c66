/*
 * Records a move that has already been made, of one item or of the scene's selection, through
 * saved edit states. Each constructor captures the items' states before the edit with
 * DrawScene::stateBeforeEdit. Undo reverts to those states, and redo reapplies only after an undo,
 * since the push runs redo while the move is already on screen.
 */
#include "MoveShapeCommand.h"

#include "drawkit/scene/DrawScene.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

MoveShapeCommand::MoveShapeCommand(QGraphicsScene* scene, const QPointF& offset, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_scene(scene)
    , m_items(scene->selectedItems())
    , m_offset(offset)
    , m_states(statesOf(m_items, &DrawScene::stateBeforeEdit))
{
}

MoveShapeCommand::MoveShapeCommand(QGraphicsItem* item, const QPointF& offset, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_item(item)
    , m_offset(offset)
    , m_states(statesOf({ item }, &DrawScene::stateBeforeEdit))
{
}

void MoveShapeCommand::undo()
{
    m_states.revert();
    m_firstRun = false;
    // The text shows the offset negated, so an offset of (10,-4) reads "Undo Move -10,4".
    setText(QObject::tr("Undo Move %1,%2").arg(-m_offset.x()).arg(-m_offset.y()));
}

void MoveShapeCommand::redo()
{
    if (!m_firstRun) {
        m_states.reapply();
        // A single-item command repaints that item's scene if it is still on one; a selection
        // command repaints the scene it was given.
        if (m_item && m_item->scene())
            m_item->scene()->update();
        else if (m_scene)
            m_scene->update();
    }
    setText(QObject::tr("Redo Move %1,%2").arg(m_offset.x()).arg(m_offset.y()));
}
