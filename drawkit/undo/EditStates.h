#pragma once

#include "drawkit/shapes/ShapeState.h"

#include <functional>
#include <vector>

// The items an undo step changed, as they were before it and as they were
// after it, so that undo and redo restore stored geometry instead of applying
// an inverse transform.
class EditStates {
public:
    EditStates() = default;
    explicit EditStates(std::vector<ShapeState> before);

    // Keeps the items as they are now as the after state, runs the step's own
    // undo (taking shapes out of a group, say), then restores the before state.
    void revert(const std::function<void()>& undoStep = {});
    // Runs the step's own redo, then restores the after state kept by the last revert.
    void reapply(const std::function<void()>& redoStep = {}) const;

private:
    std::vector<ShapeState> m_before;
    std::vector<ShapeState> m_after;
};
