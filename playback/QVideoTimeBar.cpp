/*
 * Draws and drives the pop-up player's progress bar. setTimeRange sets the clip, and
 * setCurrentTime moves the played point unless a drag is in progress. Mouse presses and drags move
 * the point locally; only a left-button release emits signalCurrentPlaryTimeChange. Bar positions
 * map to times linearly across the width through timeAt.
 */
#include "QVideoTimeBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// A tooltip at every mouse move would flicker.
constexpr qint64 kTipIntervalMs = 200;

} // namespace

QVideoTimeBar::QVideoTimeBar(QWidget* parent)
    : QWidget(parent)
    , m_lastTipMs(QDateTime::currentMSecsSinceEpoch())
{
    setObjectName(QStringLiteral("QVideoTimeBar"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Tracking lets move events arrive without a button held, which the tooltips need.
    setMouseTracking(true);
}

void QVideoTimeBar::setTimeRange(const QDateTime& start, const QDateTime& end)
{
    m_start = start;
    m_end = end;
    // Whole seconds, stored in an int.
    m_duration = int(start.secsTo(end));
    // A drag whose release never came (the player closed under it) does not hold the next clip's knob.
    m_dragging = false;
}

void QVideoTimeBar::setCurrentTime(const QDateTime& current)
{
    if (m_dragging)
        return;
    m_current = current;
    update();
}

double QVideoTimeBar::playedRatio() const
{
    // Example: from 10:00:00 to 10:01:40 with the current time at 10:00:25 gives 25 / 100 = 0.25.
    const qint64 total = m_start.secsTo(m_end);
    if (total == 0)
        return 0.0;
    return double(m_start.secsTo(m_current)) / double(total);
}

QDateTime QVideoTimeBar::timeAt(int x) const
{
    if (width() <= 0)
        return m_start;
    // x is clamped to the bar's width. Example: a 200 px bar, a 100 s clip and x = 50 give 25 s
    // after the start.
    return m_start.addSecs(qint64(m_duration * (double(std::clamp(x, 0, width())) / double(width()))));
}

void QVideoTimeBar::paintEvent(QPaintEvent*)
{
    // A clip with no length draws nothing, and presses on it are ignored.
    if (m_start == m_end)
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(0, 0, width(), height(), QColor(QStringLiteral("#808080")));
    const double ratio = playedRatio();
    painter.fillRect(0, 0, int(width() * ratio), height(), QColor(QStringLiteral("#3CBDFF")));
    if (m_hovered) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(QStringLiteral("#FFFFFF")));
        // The knob is a circle as wide as the bar is high, centred on the edge of the played part.
        painter.drawEllipse(QRect(int(width() * ratio - height() / 2), 0, height(), height()));
    }
}

void QVideoTimeBar::enterEvent(QEvent*)
{
    m_hovered = true;
    update();
}

void QVideoTimeBar::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void QVideoTimeBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_start == m_end)
        return;
    m_dragging = true;
    m_current = timeAt(event->pos().x());
    update();
}

void QVideoTimeBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    m_current = timeAt(event->pos().x());
    update();
    emit signalCurrentPlaryTimeChange(m_current);
}

void QVideoTimeBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_current = timeAt(event->pos().x());
        update();
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Moves within 200 ms of the last tooltip show no new one.
    if (now - m_lastTipMs < kTipIntervalMs)
        return;
    QToolTip::showText(event->globalPos(), timeAt(event->pos().x()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_lastTipMs = now;
}
