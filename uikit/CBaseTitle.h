#pragma once

#include <QPoint>
#include <QWidget>

// Base of a title bar inside a frameless window (its parent): dragging it
// moves the window, dragging a border band of the window inside it resizes
// the window, and a double-click maximises or restores it. GUI thread only.
class CBaseTitle : public QWidget {
    Q_OBJECT
public:
    explicit CBaseTitle(QWidget* parent = nullptr);

    // The parent's band under the pointer (BorderRegion codes; TitleNone when none).
    int region() const { return m_region; }

signals:
    void signalMove();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_pressed = false;
    QPoint m_lastPos;
    int m_region;
};
