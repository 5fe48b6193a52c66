#pragma once

#include <QPointF>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

// The adding of a shape already on the scene. An add that was undone and is
// then discarded deletes its shape, which nothing else holds any more.
class AddShapeCommand : public QUndoCommand {
public:
    AddShapeCommand(QGraphicsItem* item, QGraphicsScene* scene, QUndoCommand* parent = nullptr);
    ~AddShapeCommand() override;

    void undo() override;
    void redo() override;

    static QString placeText(QGraphicsItem* item, const QPointF& pos);

private:
    QGraphicsItem* m_item;
    QGraphicsScene* m_scene;
    QPointF m_position;
};
