#pragma once

#include "EditStates.h"

#include <QPointF>
#include <QUndoCommand>

class QGraphicsItem;

// A drag of a control handle, pushed on every move of the drag after the
// change was made. The pushes of one drag merge into one step, whose undo
// puts the handle back where it was at the press.
class ControlShapeCommand : public QUndoCommand {
public:
    enum { Id = 1235 };

    // lastPos: where the handle was when the drag began, in scene coordinates.
    ControlShapeCommand(QGraphicsItem* item, int handle, const QPointF& newPos, const QPointF& lastPos);

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    QGraphicsItem* m_item;
    int m_handle;
    QPointF m_oldPos;
    QPointF m_newPos;
    bool m_firstRun = true;
    int m_dragSequence;
    // The item as the drag found it, and as the last undo found it.
    EditStates m_states;
};
