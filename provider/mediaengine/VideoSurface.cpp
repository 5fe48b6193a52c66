#include "VideoSurface.h"

#include <QEvent>
#include <QPainter>

namespace vnmedia {

VideoSurface::VideoSurface(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    m_link->width = width();
    m_link->height = height();
    show();
}

void VideoSurface::showFrame(const QImage& frame)
{
    if (!m_framePainted)
        ++m_link->dropped;
    m_frame = frame;
    m_framePainted = false;
    if (m_link->pending.load() > 0)
        --m_link->pending;
    ++m_received;
    update();
}

void VideoSurface::clearFrame()
{
    m_frame = QImage();
    update();
}

void VideoSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    QSize fitted = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_frame.size() != fitted);
    painter.drawImage(target, m_frame);
    m_framePainted = true;
    if (++m_painted == 1 && m_firstPaint)
        m_firstPaint();
}

void VideoSurface::resizeEvent(QResizeEvent*)
{
    m_link->width = width();
    m_link->height = height();
}

bool VideoSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace vnmedia
