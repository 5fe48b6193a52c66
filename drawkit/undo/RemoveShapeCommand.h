#pragma once

#include <QList>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

// Takes the scene's selection off the scene; undo puts it back.
class RemoveShapeCommand : public QUndoCommand {
public:
    explicit RemoveShapeCommand(QGraphicsScene* scene, QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    QList<QGraphicsItem*> m_items;
    QGraphicsScene* m_scene;
};
