#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace devicesettings {

// Runs the task on the global pool behind the modal loading mask with the
// text, over the parent (may be null), and returns once the task has ended;
// neither Esc nor a close request takes the mask away before that.
// The caller's event loop keeps turning meanwhile, so queued signals arrive.
void runWithLoadingDialog(const QString& text, QWidget* parent, const std::function<void()>& task);

} // namespace devicesettings
