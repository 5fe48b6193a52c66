#pragma once

#include <QTime>
#include <QWidget>

#include <functional>

// Base of a frameless top-level window that the user resizes by dragging its
// edges and corners, with the matching pointer shape over each band. It never
// moves the window and sets no window flags. GUI thread only.
class CBaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit CBaseWindow(QWidget* parent = nullptr);

    // The band under the pointer (BorderRegion codes; WindowNone when none).
    int region() const { return m_region; }

public slots:
    // Every 100 ms: a pointer that has not moved for a second leaves no band
    // behind (it may have left the window without a last move inside it).
    void OnTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

public: // for tests
    void setTimeOfDay(std::function<QTime()> now);

private:
    void setRegion(int code);

    bool m_pressed = false;
    int m_region;
    QTime m_lastMove;
    std::function<QTime()> m_now;
};
