/*
 * Paints the square where the rulers meet: white, with dashed lines along its right and bottom
 * edges.
 */
#include "QtCornerBox.h"

#include <QPainter>

QtCornerBox::QtCornerBox(QWidget* parent)
    : QWidget(parent)
{
}

void QtCornerBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, Qt::white);
    painter.setPen(Qt::DashLine);
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}
