/*
 * Records the adding of a shape that is already on the scene. The constructor stores the item, the
 * scene and the item's position at that moment. Undo takes the item off whatever scene holds it,
 * and redo puts it back on the stored scene at the stored position. Each undo and redo rebuilds
 * the command's text.
 */
#include "AddShapeCommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

AddShapeCommand::AddShapeCommand(QGraphicsItem* item, QGraphicsScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_item(item)
    , m_scene(scene)
    , m_position(item->pos())
{
}

AddShapeCommand::~AddShapeCommand()
{
    // An item that is off every scene when the command goes away has no other holder, so the
    // command deletes it.
    if (!m_item->scene())
        delete m_item;
}

QString AddShapeCommand::placeText(QGraphicsItem*, const QPointF& pos)
{
    return QObject::tr("Item at (%1, %2)").arg(pos.x()).arg(pos.y());
}

void AddShapeCommand::undo()
{
    if (QGraphicsScene* scene = m_item->scene()) {
        scene->removeItem(m_item);
        scene->update();
    }
    setText(QObject::tr("Undo Add %1").arg(placeText(m_item, m_position)));
}

void AddShapeCommand::redo()
{
    // A shape taken off the scene before it was recorded has no scene to go back to.
    if (!m_item->scene() && m_scene)
        m_scene->addItem(m_item);
    // The stored position is applied even when the item was still on a scene.
    m_item->setPos(m_position);
    if (m_scene)
        m_scene->update();
    setText(QObject::tr("Redo Add %1").arg(placeText(m_item, m_position)));
}
