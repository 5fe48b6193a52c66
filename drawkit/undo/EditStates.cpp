/*
 * Keeps snapshots of the items an undo step touched. revert takes the after state from the items
 * themselves just before restoring the before state, and reapply restores that captured after
 * state.
 */
#include "EditStates.h"

EditStates::EditStates(std::vector<ShapeState> before)
    : m_before(std::move(before))
{
}

void EditStates::revert(const std::function<void()>& undoStep)
{
    // Each revert replaces the previous capture, with the items in m_before's order. Before the
    // first revert m_after is empty, so reapply only runs redoStep.
    m_after.clear();
    m_after.reserve(m_before.size());
    for (const ShapeState& state : m_before)
        m_after.emplace_back(state.item());
    if (undoStep)
        undoStep();
    restoreAll(m_before);
}

void EditStates::reapply(const std::function<void()>& redoStep) const
{
    if (redoStep)
        redoStep();
    restoreAll(m_after);
}
