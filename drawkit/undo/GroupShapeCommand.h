#pragma once

#include "EditStates.h"

#include <QList>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsScene;

// The making of a group that already holds its members; undo dissolves it
// and takes it off the scene, redo puts it back together.
class GroupShapeCommand : public QUndoCommand {
public:
    GroupShapeCommand(QGraphicsItemGroup* group, QGraphicsScene* scene, QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    QList<QGraphicsItem*> m_items;
    QGraphicsItemGroup* m_group;
    QGraphicsScene* m_scene;
    // The group first: its state holds the members as they are inside it.
    EditStates m_states;
    bool m_undone = false;
};
