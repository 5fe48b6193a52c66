#pragma once

#include <QPoint>

class BackPaintWidget;
class QWidget;

// The popup frame of a picker field: a frameless top-level window without
// parent, drawn by its border image, whose 8-pixel margin frames the picker.
BackPaintWidget* makePickerFrame(bool allowChildFocus);

// Where a picker's popup frame goes: 8 pixels left of the field's bottom-left
// corner (the frame's margin), or above the field when a picker of the given
// height would run past the bottom of the primary screen.
QPoint popupPoint(const QWidget* field, int pickerHeight);
