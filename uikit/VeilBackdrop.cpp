/*
 * Grabs the owner's pixels only where windows are not blended, and paints them at the veil's
 * top-left corner if a copy exists.
 */
#include "VeilBackdrop.h"

#include "WindowCompositing.h"

#include <QPainter>
#include <QWidget>

void VeilBackdrop::takeFrom(QWidget* owner)
{
    m_copy = owner && !WindowCompositing::blended() ? owner->grab() : QPixmap();
}

void VeilBackdrop::paint(QPainter& painter) const
{
    if (!m_copy.isNull())
        painter.drawPixmap(0, 0, m_copy);
}
