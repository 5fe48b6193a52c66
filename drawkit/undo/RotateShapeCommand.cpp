#include "RotateShapeCommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

RotateShapeCommand::RotateShapeCommand(QGraphicsItem* item, double oldAngle, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_item(item)
    , m_oldAngle(oldAngle)
    , m_newAngle(item->rotation())
{
}

void RotateShapeCommand::undo()
{
    m_item->setRotation(m_oldAngle);
    if (m_item->scene())
        m_item->scene()->update();
    // The text names the angle being undone.
    setText(QObject::tr("Undo Rotate %1").arg(m_newAngle));
}

void RotateShapeCommand::redo()
{
    m_item->setRotation(m_newAngle);
    m_item->update();
    setText(QObject::tr("Redo Rotate %1").arg(m_newAngle));
}
