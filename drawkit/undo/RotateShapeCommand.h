#pragma once

#include <QUndoCommand>

class QGraphicsItem;

// A turn of an item, from oldAngle to its rotation when the command is made.
class RotateShapeCommand : public QUndoCommand {
public:
    RotateShapeCommand(QGraphicsItem* item, double oldAngle, QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    QGraphicsItem* m_item;
    double m_oldAngle;
    double m_newAngle;
};
