/*
 * Resizes a frameless window at its edges. Hover moves pick the band under the pointer and set its
 * pointer shape, and a left-button drag in a band resizes the window. A release, or a second
 * without moves (checked by a self-repeating 100 ms timer), clears the band. The clock is
 * replaceable so tests can drive the idle check.
 */
#include "CBaseWindow.h"

#include "BorderRegion.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kPollMs = 100;
constexpr int kIdleMs = 1000;

} // namespace

CBaseWindow::CBaseWindow(QWidget* parent)
    : QWidget(parent)
    , m_region(BorderRegion::WindowNone)
    , m_now([] { return QTime::currentTime(); })
{
    m_lastMove = m_now();
    QTimer::singleShot(kPollMs, this, &CBaseWindow::OnTimer);
}

void CBaseWindow::setTimeOfDay(std::function<QTime()> now)
{
    m_now = std::move(now);
    // Restarts the idle time on the new clock, so it is never compared with a time taken from the
    // old one.
    m_lastMove = m_now();
}

void CBaseWindow::setRegion(int code)
{
    m_region = code;
    setCursor(BorderRegion::cursorFor(code));
}

void CBaseWindow::OnTimer()
{
    // Just after midnight the difference is negative and the band stays until the next move.
    if (m_lastMove.msecsTo(m_now()) > kIdleMs)
        setRegion(BorderRegion::WindowNone);
    QTimer::singleShot(kPollMs, this, &CBaseWindow::OnTimer);
}

void CBaseWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void CBaseWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    if (m_region != BorderRegion::WindowNone)
        setRegion(BorderRegion::WindowNone);
    QWidget::mouseReleaseEvent(event);
}

void CBaseWindow::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMove = m_now();
    if (windowState() != Qt::WindowMaximized) {
        const QPoint topLeft = mapToGlobal(rect().topLeft());
        const QPoint bottomRight = mapToGlobal(rect().bottomRight());
        if (!m_pressed)
            setRegion(BorderRegion::windowRegion(topLeft, bottomRight, event->globalPos()));
        else if (BorderRegion::isBand(m_region))
            setGeometry(BorderRegion::resized(m_region, topLeft, bottomRight, event->globalPos(), minimumSize()));
        else
            setGeometry(QRect(topLeft, bottomRight));
    }
    // Ignored, so Qt also offers the move to the parent widget, if there is one.
    event->ignore();
}
