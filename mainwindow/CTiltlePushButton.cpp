/*
 * Forwards move, enter and leave events as signals that carry the button's id, then lets
 * QPushButton handle them as usual.
 */
#include "CTiltlePushButton.h"

CTiltlePushButton::CTiltlePushButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CTiltlePushButton::moveEvent(QMoveEvent* event)
{
    // The id is 0 until setIndex runs, so any move reported before that names menu 0.
    emit signalMove(m_index);
    QPushButton::moveEvent(event);
}

void CTiltlePushButton::enterEvent(QEvent* event)
{
    emit signalHovered(m_index, true);
    QPushButton::enterEvent(event);
}

void CTiltlePushButton::leaveEvent(QEvent* event)
{
    emit signalHovered(m_index, false);
    QPushButton::leaveEvent(event);
}
