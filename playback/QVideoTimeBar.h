#pragma once

#include <QDateTime>
#include <QWidget>

// The thin progress bar under the pop-up player: the played part of the
// clip in blue over grey, a knob at the played position while the mouse is
// over it, and the time under the mouse as a tooltip. A click, or a drag
// once released, asks for the clip from the time there. GUI thread only.
class QVideoTimeBar : public QWidget {
    Q_OBJECT
public:
    explicit QVideoTimeBar(QWidget* parent = nullptr);

    void setTimeRange(const QDateTime& start, const QDateTime& end);
    // Ignored while the user drags the knob.
    void setCurrentTime(const QDateTime& current);
    // The played share of the clip, 0 when the clip has no length.
    double playedRatio() const;
    // The time under a horizontal position of the bar.
    QDateTime timeAt(int x) const;

signals:
    void signalCurrentPlaryTimeChange(QDateTime dtTime);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QDateTime m_start;
    QDateTime m_end;
    int m_duration = 0;
    QDateTime m_current;
    bool m_hovered = false;
    bool m_dragging = false;
    qint64 m_lastTipMs;
};
