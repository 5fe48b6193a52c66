#pragma once

#include <QWidget>

class QGraphicsView;

// A ruler along the top or left edge of a drawing view: scene coordinates at
// the view's scroll position and zoom, and a line at the pointer.
class QtRuleBar : public QWidget {
    Q_OBJECT
public:
    QtRuleBar(Qt::Orientation orientation, QGraphicsView* view, QWidget* parent = nullptr);

    // The scene coordinates at the ruler's start and end; span sizes the labels.
    void setScaleRange(double start, double end, double span);
    void setCursorPos(const QPoint& pos);

    double rangeStart() const { return m_start; }
    double rangeEnd() const { return m_end; }
    QPoint cursorPos() const { return m_cursorPos; }
    // "3k" for whole thousands from 2000 up (either sign), else the integer.
    static QString labelText(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawTicks(QPainter* painter);

    Qt::Orientation m_orientation;
    QPoint m_cursorPos;
    QColor m_faceColour { 255, 255, 255, 255 };
    double m_start = 0;
    double m_end = 0;
    double m_span = 0;
};
