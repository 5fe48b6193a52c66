/*
 * Paints the idle page itself: a frameless, translucent widget filled with m_fill, with the logo
 * pixmap centred on it. The logo is loaded from the resource on every paint.
 */
#include "VideoItemInterface.h"

#include <QPainter>
#include <QPixmap>

VideoItemInterface::VideoItemInterface(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void VideoItemInterface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A transparent pen, so only the fill shows, with no outline.
    painter.setPen(Qt::transparent);
    painter.setBrush(m_fill);
    painter.drawRect(rect());
    const QPixmap logo(QStringLiteral(":/Oravin/Assets/Image/ico_log_tp.png"));
    // If the logo fails to load, only the fill is drawn.
    if (logo.isNull())
        return;
    const QRect area = rect();
    // QRect::right() is left()+width()-1. For example, a 100 px wide area and a 40 px logo give x
    // = (0+99-40)/2 = 29.
    painter.drawPixmap(
        (area.left() + area.right() - logo.width()) / 2, (area.top() + area.bottom() - logo.height()) / 2, logo);
}
