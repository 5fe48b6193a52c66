/*
 * Takes the selection captured at construction off the scene on redo and adds it back on undo,
 * skipping every item for which isInGroup is true. The list is fixed when the command is made, so
 * later selection changes do not alter what either step touches.
 */
#include "RemoveShapeCommand.h"

#include "drawkit/shapes/ShapeBase.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

RemoveShapeCommand::RemoveShapeCommand(QGraphicsScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_items(scene->selectedItems())
    , m_scene(scene)
{
}

void RemoveShapeCommand::undo()
{
    for (QGraphicsItem* item : qAsConst(m_items)) {
        if (!isInGroup(item))
            m_scene->addItem(item);
    }
    m_scene->update();
    setText(QObject::tr("Undo Delete %1").arg(m_items.size()));
}

void RemoveShapeCommand::redo()
{
    for (QGraphicsItem* item : qAsConst(m_items)) {
        if (!isInGroup(item))
            m_scene->removeItem(item);
    }
    setText(QObject::tr("Redo Delete %1").arg(m_items.size()));
}
