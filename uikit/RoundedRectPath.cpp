/*
 * Traces the outline counterclockwise on screen from the top edge, with a quarter arc at each
 * corner joined by straight edges.
 */
#include "RoundedRectPath.h"

QPainterPath roundedRectPath(const QRect& rect, int diameter)
{
    const int d = diameter;
    const int r = d / 2;
    // With diameter 10 on a rectangle at (0, 0) the path starts at (5, 0).
    QPainterPath path(QPointF(rect.left() + r, rect.top()));
    path.arcTo(QRectF(rect.left(), rect.top(), d, d), 90, 90);
    path.lineTo(rect.left(), rect.bottom() - r);
    path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 180, 90);
    path.lineTo(rect.right() - r, rect.bottom());
    path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 270, 90);
    path.lineTo(rect.right(), rect.top() + r);
    path.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 0, 90);
    return path;
}
