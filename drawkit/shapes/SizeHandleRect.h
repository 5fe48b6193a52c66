#pragma once

#include <QGraphicsRectItem>

// A square (frame handle) or dot (control handle) a selected shape shows for
// dragging. It keeps the type of QGraphicsRectItem, which is how handles are
// told apart from shapes, and its size on screen whatever the zoom.
class SizeHandleRect : public QGraphicsRectItem {
public:
    SizeHandleRect(QGraphicsItem* parent, int direction, bool control);

    int direction() const { return m_direction; }
    bool isControl() const { return m_control; }
    int state() const { return m_state; }
    // 0 hides, 1 and 2 show; a new state also ends the hover colour.
    void setState(int state);
    void moveTo(double x, double y) { setPos(x, y); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    int m_direction;
    bool m_control;
    int m_state = 0;
    QColor m_colour { "white" };
};
