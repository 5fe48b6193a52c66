#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs the task on the global thread pool behind a modal loading mask over
// the parent (a 350 x 100 panel with the text) and returns when it has
// finished. GUI thread only.
void RunWithLoadingDialog(const QString& text, QWidget* parent, std::function<void()> task);
