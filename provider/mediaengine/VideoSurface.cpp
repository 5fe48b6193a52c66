/*
 * The widget registers with the shared FrameTicker, which calls takeNews on the GUI thread to pull
 * what decoder threads left in the SurfaceLink; showNews then schedules a repaint of the OpenGL
 * child view or of this widget. Without OpenGL, paintEvent draws the front picture at the
 * rectangle from placed and blackens the bars around it. painted() counts each new picture once,
 * tells the link, and fires the first-paint handler once per play. An event filter on the parent
 * keeps the surface covering it.
 */
#include "VideoSurface.h"

#include "FrameTicker.h"
#include "GlVideoView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vnmedia {

VideoSurface::VideoSurface(QWidget* parent)
    : QWidget(parent)
{
    FrameTicker* ticker = FrameTicker::instance();
    m_link = std::make_shared<SurfaceLink>([ticker] { ticker->wake(); });
    ticker->add(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) {
        // The filter lets the surface follow the parent's resizes in eventFilter.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    // The link learns the painted size, at which the decoder converts pictures.
    m_link->setBounds(size());
    if (GlVideoView::wanted()) {
        m_gl = new GlVideoView(m_link, [this] { painted(); }, this);
        m_gl->setGeometry(rect());
        m_link->setWantsPlanes(true);
    }
    show();
}

VideoSurface::~VideoSurface()
{
    m_link->detach();
    FrameTicker::instance()->remove(this);
}

const QImage& VideoSurface::picture() const
{
    static const QImage none;
    // A reference to a static empty image stands in until a picture arrives after the last
    // restart.
    return m_hasPicture ? m_link->front().image : none;
}

bool VideoSurface::takeNews()
{
    const SurfaceLink::News news = m_link->take();
    // A restart resets the per-play state; m_framePainted is set so painted() ignores paints until
    // a new picture comes.
    if (news.restarted) {
        m_firstPaintDelayMs = -1;
        m_playPainted = false;
        m_hasPicture = false;
        m_framePainted = true;
        m_lastPainted = QRect();
    }
    if (news.picture) {
        ++m_received;
        m_hasPicture = true;
        m_framePainted = false;
    }
    if (news.restarted || news.picture)
        showNews(news.restarted);
    return news.restarted || news.picture;
}

void VideoSurface::showNews(bool restarted)
{
    if (m_gl) {
        m_gl->setHasPicture(m_hasPicture);
        m_gl->update();
        return;
    }
    // The bars around a picture of the same place are already on screen.
    const QRect target = placed(picture().size(), size());
    // With the same placement only the picture's rectangle is repainted; a restart or a changed
    // placement repaints everything.
    if (!restarted && target == m_lastPainted)
        update(target);
    else
        update();
}

QRect VideoSurface::placed(const QSize& picture, const QSize& area)
{
    QSize fitted = picture.scaled(area, Qt::KeepAspectRatio);
    // A picture converted for this area falls a pixel or two short of it (even
    // sizes, rounding): stretching it would blur it and cost a filtered scale of
    // every frame on the GUI thread.
    const QSize stretch = fitted - picture;
    // A 638x358 picture in 640x360 scales to 640x359, a stretch of 2x1, so it stays 638x358 at
    // offset (1,1).
    if (stretch.width() >= 0 && stretch.height() >= 0 && stretch.width() <= 2 && stretch.height() <= 2)
        fitted = picture;
    return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

void VideoSurface::paintEvent(QPaintEvent* event)
{
    if (m_gl)
        return; // covered by the OpenGL view
    QPainter painter(this);
    const QImage& image = picture();
    if (image.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const QRect target = placed(image.size(), size());
    // Only the bars inside the repainted region are filled.
    for (const QRect& bar : (event->region() - target))
        painter.fillRect(bar, Qt::black);
    if (target.size() == image.size()) {
        painter.drawImage(target.topLeft(), image);
    } else {
        // Only until the decoder catches up with a resize.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
    m_lastPainted = target;
    // A paint counts only when it reached the picture's rectangle.
    if (event->rect().intersects(target))
        painted();
}

void VideoSurface::painted()
{
    // Each picture is counted once, however often it is repainted.
    if (m_framePainted)
        return;
    m_framePainted = true;
    m_link->markPainted();
    // Measured once per play, and only when the link knows when the play started.
    if (m_firstPaintDelayMs.load() < 0 && m_link->playStartMs() > 0)
        m_firstPaintDelayMs = SurfaceLink::nowMs() - m_link->playStartMs();
    ++m_painted;
    if (!m_playPainted) {
        m_playPainted = true;
        if (m_firstPaint)
            m_firstPaint();
    }
}

void VideoSurface::resizeEvent(QResizeEvent*)
{
    m_link->setBounds(size());
    if (m_gl)
        m_gl->setGeometry(rect());
}

bool VideoSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace vnmedia
