/*
 * Moves the dialog with a left-button drag: a press records the pointer's global position, each
 * move shifts the dialog by the distance since then, and a release ends the drag.
 */
#include "CBaseDialog.h"

#include <QMouseEvent>

CBaseDialog::CBaseDialog(QWidget* parent)
    : QWidget(parent)
{
}

void CBaseDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_lastPos = event->globalPos();
    }
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void CBaseDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint step = event->globalPos() - m_lastPos;
    if (m_bKeepInParent && !step.isNull()) {
        const QWidget* parent = parentWidget();
        const QRect area = parent ? QRect(parent->pos(), parent->rect().size()) : QRect();
        const QRect now(pos(), size());
        // A null parent gives an empty area, which contains nothing, so every step is refused.
        if (!area.contains(now) && !area.contains(now.translated(step)))
            return;
    }
    m_lastPos = event->globalPos();
    move(pos() + step);
}
