/*
 * Makes a frameless dialog behave like a framed one by doing its own hit testing and handing drags
 * to the window system. hitTest checks the border bands first (only when resizable), then the
 * title bar. A left press starts a system move or resize from the result, and hover moves set the
 * matching pointer shape. Both handlers scale the global position to physical pixels first.
 */
#include "FramelessWindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

// The resize band, in screen pixels.
constexpr int kBorderWidth = 5;

// Maps a band to the window edges it drags; HitCaption and HitNowhere give no edges.
Qt::Edges edgesOf(int hit)
{
    switch (hit) {
    case FramelessWindow::HitLeft:
        return Qt::LeftEdge;
    case FramelessWindow::HitRight:
        return Qt::RightEdge;
    case FramelessWindow::HitTop:
        return Qt::TopEdge;
    case FramelessWindow::HitBottom:
        return Qt::BottomEdge;
    case FramelessWindow::HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case FramelessWindow::HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case FramelessWindow::HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case FramelessWindow::HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

// No edges, as over the title bar or inside the window, give the normal arrow.
Qt::CursorShape cursorOf(Qt::Edges edges)
{
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
        return Qt::SizeHorCursor;
    if (edges == Qt::TopEdge || edges == Qt::BottomEdge)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace

FramelessWindow::FramelessWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setAttribute(Qt::WA_TranslucentBackground);
    // The border bands show their resize pointer.
    setMouseTracking(true);
    // Applies the default resizable state, which also turns on the maximise button hint.
    setResizable(m_resizable);
}

void FramelessWindow::setResizable(bool resizable)
{
    m_resizable = resizable;
    setWindowFlag(Qt::WindowMaximizeButtonHint, resizable);
}

void FramelessWindow::setTitleBar(QWidget* titleBar)
{
    m_titleBar = titleBar;
    if (titleBar)
        connect(titleBar, SIGNAL(destroyed(QObject*)), this, SLOT(onTitleBarDestroyed()));
}

void FramelessWindow::onTitleBarDestroyed()
{
    if (sender() == m_titleBar)
        m_titleBar = nullptr;
}

int FramelessWindow::borderHit(const QRect& window, const QPoint& point, int border, bool horizontal, bool vertical)
{
    const int left = window.x();
    const int top = window.y();
    // Right and bottom are the first pixels outside: at x 100, width 400 and a 5-pixel border, the
    // left band is 100 to 104 and the right one 495 to 499.
    const int right = window.x() + window.width();
    const int bottom = window.y() + window.height();
    const bool inLeft = left <= point.x() && point.x() < left + border;
    const bool inRight = right - border <= point.x() && point.x() < right;
    const bool inTop = top <= point.y() && point.y() < top + border;
    const bool inBottom = bottom - border <= point.y() && point.y() < bottom;
    int hit = HitNowhere;
    if (horizontal) {
        if (inLeft)
            hit = HitLeft;
        // Later tests overwrite earlier ones, so right wins over left on a window narrower than
        // two borders.
        if (inRight)
            hit = HitRight;
    }
    if (vertical) {
        if (inBottom)
            hit = HitBottom;
        if (inTop)
            hit = HitTop;
    }
    if (horizontal && vertical) {
        if (inLeft && inBottom)
            hit = HitBottomLeft;
        if (inRight && inBottom)
            hit = HitBottomRight;
        if (inLeft && inTop)
            hit = HitTopLeft;
        if (inRight && inTop)
            hit = HitTopRight;
    }
    return hit;
}

int FramelessWindow::hitTest(const QPoint& screenPoint) const
{
    const qreal ratio = devicePixelRatioF();
    if (m_resizable) {
        const QRect window(geometry().topLeft() * ratio, geometry().size() * ratio);
        const int hit = borderHit(
            window, screenPoint, kBorderWidth, minimumWidth() != maximumWidth(), minimumHeight() != maximumHeight());
        if (hit != HitNowhere)
            return hit;
    }
    // Bands are tested before the title bar, so the title bar's top pixels at the window edge
    // still resize.
    if (!m_titleBar)
        return HitNowhere;
    // Converted back to logical pixels, truncated, because mapFromGlobal works in them.
    const QPoint logical(int(screenPoint.x() / ratio), int(screenPoint.y() / ratio));
    const QPoint inTitle = m_titleBar->mapFromGlobal(logical);
    if (!m_titleBar->rect().contains(inTitle))
        return HitNowhere;
    // A button in the title bar takes its own clicks.
    return m_titleBar->childAt(inTitle) ? HitNowhere : HitCaption;
}

void FramelessWindow::mousePressEvent(QMouseEvent* event)
{
    QWindow* native = windowHandle();
    if (event->button() != Qt::LeftButton || !native || isMaximized()) {
        QDialog::mousePressEvent(event);
        return;
    }
    const int hit = hitTest(event->globalPos() * devicePixelRatioF());
    if (hit == HitCaption)
        native->startSystemMove();
    else if (hit != HitNowhere)
        native->startSystemResize(edgesOf(hit));
    else
        QDialog::mousePressEvent(event);
}

void FramelessWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton && m_resizable && !isMaximized())
        setCursor(cursorOf(edgesOf(hitTest(event->globalPos() * devicePixelRatioF()))));
    QDialog::mouseMoveEvent(event);
}

void FramelessWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (isMaximized()) {
            // Only a window that was maximised reports false, so a first change from normal to
            // minimised emits nothing.
            m_justMaximised = true;
            emit signalMax(true);
        } else if (m_justMaximised) {
            m_justMaximised = false;
            emit signalMax(false);
        }
    }
    QDialog::changeEvent(event);
}
