#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// The 6-pixel edge and corner bands of a frameless window and what a drag in
// one of them does to the window's rectangle. Everything is in global
// coordinates; topLeft and bottomRight are the first and last pixel inside.
namespace BorderRegion {

enum Code {
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
    TopLeft = 4,
    BottomLeft = 5,
    BottomRight = 6,
    TopRight = 7,
    WindowNone = 8, // no band: a window's own edges
    TitleNone = -1, // no band: a title bar, whose drag moves the window
};

// The band under the point, tested on the window's own rectangle; WindowNone outside every band.
int windowRegion(const QPoint& topLeft, const QPoint& bottomRight, const QPoint& point);

// The band under the point as a title bar tests it on its parent: no
// bottom-right corner, and TitleNone outside every band.
int titleRegion(const QPoint& topLeft, const QPoint& bottomRight, const QPoint& point);

// The pointer shape that shows the band.
Qt::CursorShape cursorFor(int code);

// The window's rectangle after one drag step in band `code` to the pointer;
// a side that would make the window smaller than its minimum stays (only the
// left, top and the two left or top corners test the minimum).
QRect resized(int code, const QPoint& topLeft, const QPoint& bottomRight, const QPoint& pointer, const QSize& minimum);

// Whether the code names a band (0..7).
inline bool isBand(int code)
{
    return code >= Top && code <= TopRight;
}

} // namespace BorderRegion
