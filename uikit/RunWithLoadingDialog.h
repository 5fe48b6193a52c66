#pragma once

#include "DlgModalBase.h"
#include "WgtLoading.h"

#include <QString>

#include <functional>
#include <memory>

// The modal loading mask over the parent: a 350 x 100 panel with the text.
std::unique_ptr<DlgModalBase<WgtLoading>> MakeLoadingMask(const QString& text, QWidget* parent);

// Runs the task on the global thread pool behind a loading mask over the
// parent and returns when it has finished. GUI thread only.
void RunWithLoadingDialog(const QString& text, QWidget* parent, std::function<void()> task);
