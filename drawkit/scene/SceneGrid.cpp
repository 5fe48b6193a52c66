/*
 * Draws a background grid over a rectangle: dashed dark cyan lines one cell apart, then solid
 * black lines along the rectangle's right and bottom edges.
 */
#include "SceneGrid.h"

#include <QPainter>

SceneGrid::SceneGrid(const QSize& area)
    : m_area(area)
{
}

void SceneGrid::paint(QPainter* painter, const QRect& r) const
{
    painter->save();
    QPen pen(Qt::darkCyan, 0.2, Qt::DashLine);
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Lines start at the left edge and stop before right(), so for r from 0 to 99 with 20-wide
    // cells the dashes fall at 0, 20, 40, 60 and 80, and the solid edge at 99 closes the last
    // cell.
    for (int x = r.left(); x < r.right(); x += m_cellSize.width())
        painter->drawLine(x, r.top(), x, r.bottom());
    for (int y = r.top(); y < r.bottom(); y += m_cellSize.height())
        painter->drawLine(r.left(), y, r.right(), y);
    pen.setStyle(Qt::SolidLine);
    pen.setColor(Qt::black);
    painter->setPen(pen);
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}
