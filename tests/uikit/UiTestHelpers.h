#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vntest {

// A mouse event as the window system would deliver it at a global point.
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& global, Qt::MouseButton button = Qt::NoButton,
    Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Runs the action on the modal window once a modal loop shows one.
inline void whenModal(std::function<void(QWidget* modal)> action, int triesLeft = 500)
{
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [action, triesLeft] {
        if (QWidget* modal = QApplication::activeModalWidget())
            action(modal);
        else if (triesLeft > 0)
            whenModal(action, triesLeft - 1);
    });
}

} // namespace vntest
