/*
 * A translucent overlay that re-centres its direct children on every show and resize, and closes
 * its add-device children when a press lands outside them.
 */
#include "QShawdeWidget.h"

#include <QMouseEvent>

QShawdeWidget::QShawdeWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shawdeWidget"));
    setStyleSheet(QStringLiteral("QWidget#shawdeWidget{background-color:rgba(255, 255, 255, 125);}"));
    // Starts 1 × 1 at the parent's corner until its owner gives it a size.
    setGeometry(0, 0, 1, 1);
}

void QShawdeWidget::centreChildren()
{
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->move((width() - child->width()) / 2, (height() - child->height()) / 2);
}

void QShawdeWidget::showEvent(QShowEvent* event)
{
    centreChildren();
    QWidget::showEvent(event);
}

void QShawdeWidget::resizeEvent(QResizeEvent* event)
{
    centreChildren();
    QWidget::resizeEvent(event);
}

void QShawdeWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    for (QWidget* child : findChildren<QWidget*>(QStringLiteral("WgtVnAddDevice"), Qt::FindDirectChildrenOnly)) {
        const QRect g = child->geometry();
        // The strict comparisons count a press on a child's left or top edge pixel as outside.
        const bool inside
            = p.x() > g.left() && p.x() < g.left() + g.width() && p.y() > g.top() && p.y() < g.top() + g.height();
        if (!inside)
            child->close();
    }
}
