#include "MoveShapeCommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

MoveShapeCommand::MoveShapeCommand(QGraphicsScene* scene, const QPointF& offset, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_scene(scene)
    , m_items(scene->selectedItems())
    , m_offset(offset)
{
}

MoveShapeCommand::MoveShapeCommand(QGraphicsItem* item, const QPointF& offset, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_item(item)
    , m_offset(offset)
{
}

void MoveShapeCommand::moveAll(const QPointF& offset)
{
    if (m_item) {
        m_item->moveBy(offset.x(), offset.y());
        return;
    }
    for (QGraphicsItem* item : qAsConst(m_items))
        item->moveBy(offset.x(), offset.y());
}

void MoveShapeCommand::undo()
{
    moveAll(-m_offset);
    m_firstRun = false;
    setText(QObject::tr("Undo Move %1,%2").arg(-m_offset.x()).arg(-m_offset.y()));
}

void MoveShapeCommand::redo()
{
    if (!m_firstRun) {
        moveAll(m_offset);
        if (m_item && m_item->scene())
            m_item->scene()->update();
        else if (m_scene)
            m_scene->update();
    }
    setText(QObject::tr("Redo Move %1,%2").arg(m_offset.x()).arg(m_offset.y()));
}
