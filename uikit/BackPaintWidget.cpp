/*
 * The popup filters its own events and each watched widget's, takes focus when shown or clicked,
 * and hides when focus leaves while the pointer is outside its screen rectangle.
 * m_focusOutsideWatched notes that focus last left a watched widget; a later FocusIn on an
 * unwatched object then pulls focus back to the frame. With allowChildFocus, focusOutEvent leaves
 * the frame alone, but the filter still hides it on its own FocusOut when the pointer is outside.
 */
#include "BackPaintWidget.h"

#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

BackPaintWidget::BackPaintWidget(QWidget* parent, bool allowChildFocus)
    : QWidget(parent)
    , m_allowChildFocus(allowChildFocus)
{
    installEventFilter(this);
}

BackPaintWidget::~BackPaintWidget() = default;

void BackPaintWidget::addWatchedWidget(QWidget* widget)
{
    widget->installEventFilter(this);
    m_watchedWidgets.push_back(widget);
}

bool BackPaintWidget::pointerInside() const
{
    // The frame's rectangle is mapped to screen coordinates and compared with the global cursor
    // position.
    return QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos());
}

bool BackPaintWidget::isWatched(QObject* object) const
{
    return std::find(m_watchedWidgets.begin(), m_watchedWidgets.end(), object) != m_watchedWidgets.end();
}

void BackPaintWidget::showEvent(QShowEvent* event)
{
    setFocus();
    QWidget::showEvent(event);
}

void BackPaintWidget::focusOutEvent(QFocusEvent* event)
{
    if (!m_allowChildFocus) {
        if (pointerInside())
            setFocus();
        else
            hide();
    }
    QWidget::focusOutEvent(event);
}

void BackPaintWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawing PE_Widget is what makes a style sheet's background and border appear on a plain
    // QWidget subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool BackPaintWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        if (!pointerInside())
            hide();
        if (isWatched(watched))
            m_focusOutsideWatched = true;
        break;
    case QEvent::FocusIn:
        if (isWatched(watched)) {
            m_focusOutsideWatched = false;
        } else {
            qDebug() << "BackPaintWidget focus in" << event->type() << watched;
            if (m_focusOutsideWatched)
                setFocus();
        }
        break;
    case QEvent::MouseButtonPress:
        setFocus();
        break;
    default:
        break;
    }
    return false;
}
