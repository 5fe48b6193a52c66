/*
 * A handle is an 8-unit square centred on its position and hidden until setState shows it. Under
 * the mouse a frame handle turns blue, and white again when the mouse leaves. A control handle is
 * drawn as a red-rimmed green dot of radius 3.
 */
#include "SizeHandleRect.h"

#include <QPainter>

SizeHandleRect::SizeHandleRect(QGraphicsItem* parent, int direction, bool control)
    : QGraphicsRectItem(-4, -4, 8, 8, parent)
    , m_direction(direction)
    , m_control(control)
{
    setAcceptHoverEvents(true);
    // The handle keeps its on-screen size whatever the zoom or rotation of its shape.
    setFlag(ItemIgnoresTransformations);
    hide();
}

void SizeHandleRect::setState(int state)
{
    // Setting the same state again changes nothing, hover colour included. A state other than 0, 1
    // or 2 is stored but leaves visibility alone.
    if (state == m_state)
        return;
    if (state == 0)
        hide();
    else if (state == 1 || state == 2)
        show();
    m_colour = Qt::white;
    m_state = state;
}

void SizeHandleRect::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    m_colour = Qt::blue;
    update();
    QGraphicsRectItem::hoverEnterEvent(event);
}

void SizeHandleRect::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    m_colour = Qt::white;
    update();
    QGraphicsRectItem::hoverLeaveEvent(event);
}

void SizeHandleRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setPen(Qt::SolidLine);
    painter->setBrush(QBrush(m_colour));
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (m_control) {
        // Control points never change colour under the mouse.
        painter->setPen(QPen(QBrush(Qt::red), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::green);
        painter->drawEllipse(rect().center(), 3, 3);
    } else {
        painter->drawRect(rect());
    }
    painter->restore();
}
