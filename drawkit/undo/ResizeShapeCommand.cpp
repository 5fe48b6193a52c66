/*
 * Records a stretch of one item by a frame handle during a drag, so that the pushes of one drag
 * become one undo step. Each command saves the item's state before the edit; undo reverts it and
 * redo reapplies it only after an undo. mergeWith keeps the oldest command's saved state and takes
 * the newest scale and handle. mirroredHandle works out which handle a negative scale has turned
 * the dragged one into, so that the undo text can name it.
 */
#include "ResizeShapeCommand.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/ShapeBase.h"
#include "drawkit/tools/DrawTool.h"

#include <QGraphicsItem>

namespace {

// Two decimals, padded to width 8: 1.5 becomes "    1.50".
QString factor(double value)
{
    return QStringLiteral("%1").arg(value, 8, 'f', 2);
}

} // namespace

// Example: handle 1 with scale (-1,-1) gives 5, with (2,-1) gives 7 and with (-1,1) gives 3. Edge
// handles 2 and 6 swap only on a y flip, 4 and 8 only on an x flip; anything else gives 0.
int mirroredHandle(int handle, const QPointF& scale)
{
    const bool flipX = scale.x() < 0;
    const bool flipY = scale.y() < 0;
    if (!flipX && !flipY)
        return 0;
    // Corners: both flipped, only y flipped (with x positive), anything else.
    switch (handle) {
    case 1:
        return flipX && flipY ? 5 : (scale.x() > 0 && flipY ? 7 : 3);
    case 3:
        return flipX && flipY ? 7 : (scale.x() > 0 && flipY ? 5 : 1);
    case 5:
        return flipX && flipY ? 1 : (scale.x() > 0 && flipY ? 3 : 7);
    case 7:
        return flipX && flipY ? 3 : (scale.x() > 0 && flipY ? 1 : 5);
    case 2:
        return flipY ? 6 : 0;
    case 4:
        return flipX ? 8 : 0;
    case 6:
        return flipY ? 2 : 0;
    case 8:
        return flipX ? 4 : 0;
    default:
        return 0;
    }
}

ResizeShapeCommand::ResizeShapeCommand(QGraphicsItem* item, int handle, const QPointF& scale)
    : m_item(item)
    , m_handle(handle)
    , m_mirroredHandle(mirroredHandle(handle, scale))
    , m_scale(scale)
    , m_dragSequence(DrawTool::dragSequence)
    , m_states({ DrawScene::stateBeforeEdit(item) })
{
}

void ResizeShapeCommand::undo()
{
    // Names the handle the flipped item is now dragged by, or the original one when nothing
    // flipped.
    const int handle = m_mirroredHandle != 0 ? m_mirroredHandle : m_handle;
    m_states.revert();
    m_firstRun = false;
    // Shows the reciprocals of the scale, so a factor of 2 reads 0.50.
    setText(
        QObject::tr("Undo Resize %1,%2 ,handle:%3").arg(factor(1 / m_scale.x()), factor(1 / m_scale.y())).arg(handle));
}

void ResizeShapeCommand::redo()
{
    if (!m_firstRun)
        m_states.reapply();
    setText(QObject::tr("Redo Resize %1,%2 ,handle:%3").arg(factor(m_scale.x()), factor(m_scale.y())).arg(m_handle));
}

bool ResizeShapeCommand::mergeWith(const QUndoCommand* other)
{
    // Only resize commands merge, so the static_cast below relies on this id check.
    if (other->id() != Id)
        return false;
    const auto* newer = static_cast<const ResizeShapeCommand*>(other);
    if (newer->m_item != m_item || newer->m_handle != m_handle || newer->m_dragSequence != m_dragSequence)
        return false;
    // The saved states stay as they are, so undoing the merged step returns the item to where the
    // drag began, while the scale and handle become those of the newest push.
    m_mirroredHandle = mirroredHandle(newer->m_handle, newer->m_scale);
    m_handle = newer->m_handle;
    m_scale = newer->m_scale;
    setText(QObject::tr(" mergeWith Resize %1,%2,%3,%4")
                .arg(factor(m_scale.x()), factor(m_scale.y()))
                .arg(m_handle)
                .arg(m_mirroredHandle));
    return true;
}
