#pragma once

class QWidget;

// Native window handle of the player libraries: the widget video is painted into.
using HWND = QWidget*;
