/*
 * Drives a QGraphicsScene with hand-built mouse events, as a view would, so tests can press, move,
 * release, drag and click at scene points. It keeps the held buttons, the last press point of each
 * button and the previous event position, and send stamps them onto every event. Screen positions
 * are the scene points rounded to integers.
 */
#pragma once

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMap>

// Mouse events sent to a scene as a view sends them: with the buttons held,
// where each went down, and the previous position.
class SceneMouse {
public:
    explicit SceneMouse(QGraphicsScene& scene)
        : m_scene(scene)
    {
    }

    void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The button is added and its press point stored before sending, so the press event
        // already carries its own down position.
        m_buttons |= button;
        m_downAt[button] = at;
        send(QEvent::GraphicsSceneMousePress, at, button);
    }
    void move(const QPointF& at) { send(QEvent::GraphicsSceneMouseMove, at, Qt::NoButton); }
    void release(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The press point stays in m_downAt after release, so later events still report it.
        m_buttons &= ~button;
        send(QEvent::GraphicsSceneMouseRelease, at, button);
    }
    // Press, a few moves on the way, release.
    void drag(const QPointF& from, const QPointF& to)
    {
        press(from);
        for (double t : { 0.25, 0.5, 1.0 })
            move(from + (to - from) * t);
        release(to);
    }
    void click(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        press(at, button);
        release(at, button);
    }

private:
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setScreenPos(at.toPoint());
        event.setLastScenePos(m_last);
        event.setButton(button);
        event.setButtons(m_buttons);
        for (auto it = m_downAt.cbegin(); it != m_downAt.cend(); ++it) {
            event.setButtonDownScenePos(it.key(), it.value());
            event.setButtonDownScreenPos(it.key(), it.value().toPoint());
        }
        QCoreApplication::sendEvent(&m_scene, &event);
        // Updated after sending, so the very first event reports a default (0, 0) last position.
        m_last = at;
    }

    QGraphicsScene& m_scene;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QMap<Qt::MouseButton, QPointF> m_downAt;
    QPointF m_last;
};
