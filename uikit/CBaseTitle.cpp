/*
 * Handles the pointer over a title bar for its parent window. While no button is held, each move
 * picks the parent's band under the pointer and sets its pointer shape. With the left button held,
 * that band resizes the parent, or, outside every band, the parent moves by the pointer's travel.
 */
#include "CBaseTitle.h"

#include "BorderRegion.h"

#include <QMouseEvent>

CBaseTitle::CBaseTitle(QWidget* parent)
    : QWidget(parent)
    , m_region(BorderRegion::TitleNone)
{
}

void CBaseTitle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_lastPos = event->globalPos();
    }
}

void CBaseTitle::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void CBaseTitle::mouseDoubleClickEvent(QMouseEvent*)
{
    emit signalMove();
    if (QWidget* window = parentWidget()) {
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
    }
}

void CBaseTitle::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* window = parentWidget();
    // A maximised window is neither resized nor moved, and the band last picked is kept.
    if (!window || window->isMaximized())
        return;
    const QPoint topLeft = window->mapToGlobal(window->rect().topLeft());
    const QPoint bottomRight = window->mapToGlobal(window->rect().bottomRight());
    const QPoint pointer = event->globalPos();
    if (!m_pressed) {
        m_region = BorderRegion::titleRegion(topLeft, bottomRight, pointer);
        window->setCursor(BorderRegion::cursorFor(m_region));
    } else if (BorderRegion::isBand(m_region)) {
        // The band is the one picked by the last hover move before the press; the press itself
        // picks none.
        window->setGeometry(BorderRegion::resized(m_region, topLeft, bottomRight, pointer, window->minimumSize()));
    } else {
        const QPoint step = pointer - m_lastPos;
        m_lastPos = pointer;
        window->move(window->pos() + step);
    }
}

void CBaseTitle::resizeEvent(QResizeEvent*)
{
    emit signalMove();
}
