/*
 * Keeps a frameless translucent window readable without a compositor. follow() sets the window's
 * mask from the area callback, or clears it, whenever the window shows or resizes, a followed
 * child moves or resizes, or the compositing answer changes. While the frame is active, the event
 * filter paints the opaque fill and border before the window paints itself. m_masked remembers
 * whether a mask was set, so that it is cleared once when blending returns. An optional shadow
 * effect is switched on only while blending is on.
 */
#include "OpaqueFrame.h"

#include "WindowCompositing.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QWidget>

OpaqueFrame::OpaqueFrame(QWidget* window, std::function<QRect()> area, Look look)
    : QObject(window)
    , m_window(window)
    , m_area(std::move(area))
    , m_look(look)
{
    // Filtering the window gives this object its Show, Resize, Move and Paint events before the
    // window handles them.
    window->installEventFilter(this);
    connect(&WindowCompositing::instance(), &WindowCompositing::blendingChanged, this, &OpaqueFrame::follow);
    // Applies the current answer at once instead of waiting for the first event.
    follow();
}

OpaqueFrame::OpaqueFrame(QWidget* window, std::function<QRect()> area)
    : OpaqueFrame(window, std::move(area), Look {})
{
}

OpaqueFrame* OpaqueFrame::shadowAround(QWidget* window, QWidget* content, int margin)
{
    auto* shadow = new QGraphicsDropShadowEffect(window);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::lightGray);
    shadow->setBlurRadius(margin);
    content->setGraphicsEffect(shadow);
    // The kept area is the content grown by one pixel on each side for the border: content at
    // (10,10), 200x100, gives (9,9), 202x102.
    auto* frame = new OpaqueFrame(window, [content] { return content->geometry().adjusted(-1, -1, 1, 1); });
    frame->m_shadow = shadow;
    frame->followWidget(content);
    return frame;
}

void OpaqueFrame::followWidget(QWidget* widget)
{
    // Its layout moves it after the window's own resize.
    widget->installEventFilter(this);
    follow();
}

bool OpaqueFrame::isActive() const
{
    return !WindowCompositing::blended() && m_window->isWindow();
}

void OpaqueFrame::follow()
{
    // Without blending, the shadow would fall in the margin that the mask cuts away, so it is
    // turned off.
    if (m_shadow)
        m_shadow->setEnabled(WindowCompositing::blended());
    const bool active = isActive();
    // Only a change away from masked clears the mask, so a frame that never masked leaves the
    // window's own mask alone.
    if (active)
        m_window->setMask(m_area());
    else if (m_masked)
        m_window->clearMask();
    if (active || m_masked)
        m_window->update();
    m_masked = active;
}

void OpaqueFrame::paint()
{
    const QRect area = m_area();
    QPainter painter(m_window);
    painter.fillRect(area, m_look.fill);
    painter.setPen(m_look.border);
    // A one-pixel pen on drawRect covers width+1 pixels, so the rectangle is shrunk by one to keep
    // the border inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

bool OpaqueFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Move:
        // A window's flags may change until it shows; a move matters only for the content.
        if (event->type() != QEvent::Move || watched != m_window)
            follow();
        break;
    case QEvent::Paint:
        // Below whatever the window paints itself.
        if (watched == m_window && isActive())
            paint();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
