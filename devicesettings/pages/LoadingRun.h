#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace devicesettings {

// Runs the task on the global pool behind the modal loading mask with the
// text, over the parent (may be null), and returns once the task has ended;
// neither Esc nor a close request takes the mask away before that: a write
// in flight is waited for. The caller's event loop keeps turning meanwhile,
// so queued signals arrive.
void runWithLoadingDialog(const QString& text, QWidget* parent, const std::function<void()>& task);

// The same for a read that the user may leave: Esc, a close request or the
// mask's close cross ends the wait at once. False when the user left; the
// task then runs on unwatched, so it must own everything it writes.
bool runLeavableRead(const QString& text, QWidget* parent, const std::function<void()>& task);

} // namespace devicesettings
