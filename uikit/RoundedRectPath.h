#pragma once

#include <QPainterPath>
#include <QRect>

// The outline of the rectangle with four corners rounded to the diameter,
// along its inclusive edges; left open where it started.
QPainterPath roundedRectPath(const QRect& rect, int diameter);
