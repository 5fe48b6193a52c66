#pragma once

#include "EditStates.h"

#include <QList>
#include <QPointF>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

// A move by an offset, of one item or of the scene's selection, pushed after
// the move was made. Undo returns the items to where the move found them.
class MoveShapeCommand : public QUndoCommand {
public:
    MoveShapeCommand(QGraphicsScene* scene, const QPointF& offset, QUndoCommand* parent = nullptr);
    MoveShapeCommand(QGraphicsItem* item, const QPointF& offset, QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    QGraphicsScene* m_scene = nullptr;
    QGraphicsItem* m_item = nullptr;
    QList<QGraphicsItem*> m_items;
    QPointF m_offset;
    bool m_firstRun = true;
    EditStates m_states;
};
