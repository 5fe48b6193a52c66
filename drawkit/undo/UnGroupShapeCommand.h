#pragma once

#include "EditStates.h"

#include <QList>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsScene;

// The dissolving of a group: redo takes its members out and the group off
// the scene, undo puts them back together.
class UnGroupShapeCommand : public QUndoCommand {
public:
    UnGroupShapeCommand(QGraphicsItemGroup* group, QGraphicsScene* scene, QUndoCommand* parent = nullptr);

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
