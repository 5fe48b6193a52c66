#pragma once

namespace mainwindow {

// Registers the main window's pictures, which live in a static library.
void InitResources();

} // namespace mainwindow
