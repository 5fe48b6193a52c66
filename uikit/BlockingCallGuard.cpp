/*
 * The constructor notes each control's enabled state and disables it. The destructor filters the
 * whole application while processEvents delivers what queued, swallowing mouse, key, shortcut,
 * wheel and touch events while other events pass. It then restores each control that still exists
 * to its earlier state.
 */
#include "BlockingCallGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

BlockingCallGuard::BlockingCallGuard(std::initializer_list<QWidget*> controls)
{
    for (QWidget* widget : controls) {
        m_controls.append({ widget, widget->isEnabled() });
        widget->setEnabled(false);
    }
}

BlockingCallGuard::~BlockingCallGuard()
{
    // The held-back input reaches the application now, and goes nowhere.
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(this);
    for (const Control& control : m_controls) {
        if (control.widget)
            control.widget->setEnabled(control.wasEnabled);
    }
}

bool BlockingCallGuard::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
