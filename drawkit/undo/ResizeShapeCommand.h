#pragma once

#include "EditStates.h"

#include <QPointF>
#include <QUndoCommand>

class QGraphicsItem;

// The frame handle a dragged handle has turned into when the scale flips the
// shape; 0 when nothing flips.
int mirroredHandle(int handle, const QPointF& scale);

// A stretch by a frame handle, pushed on every move of the drag after the
// stretch was made. The pushes of one drag merge into one step.
class ResizeShapeCommand : public QUndoCommand {
public:
    enum { Id = 1234 };

    ResizeShapeCommand(QGraphicsItem* item, int handle, const QPointF& scale);

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    QGraphicsItem* m_item;
    int m_handle;
    // Set from the first push too, so that a drag that flips at once is undone about the right handle.
    int m_mirroredHandle;
    QPointF m_scale;
    bool m_firstRun = true;
    // The drag the command belongs to: separate drags are separate steps.
    int m_dragSequence;
    // The item as the drag found it, and as the last undo found it.
    EditStates m_states;
};
