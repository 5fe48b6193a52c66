/*
 * Paints the label itself instead of using QLabel's drawing: a rounded background, then either the
 * set pixmap stretched over the whole area or the 39 × 48 default picture centred, then, while
 * hovered, a dark translucent veil and the shared play mark. Enter and leave events switch the
 * hover flag and repaint.
 */
#include "QThumbnailLabel.h"

#include "GlobalObj.h"

#include <QPainter>

namespace {

// Centred on the cell's centre point as the list draws it.
void drawCentred(QPainter& painter, const QRect& rect, const QPixmap& picture)
{
    // A 280 × 152 label gives centre (139, 75), so the 39 × 48 default is drawn at (120, 51).
    const QPoint centre((rect.width() - 1) / 2, (rect.height() - 1) / 2);
    painter.drawPixmap(centre.x() - picture.width() / 2, centre.y() - picture.height() / 2, picture);
}

} // namespace

QThumbnailLabel::QThumbnailLabel(QWidget* parent)
    : QLabel(parent)
    , m_defaultPicture(QPixmap(QStringLiteral(":/AlarmVideo/Assets/Image/AlarmVideo/default_picture.png"))
                           .scaled(39, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation))
{
    setScaledContents(true);
    // The hover mark is a shared picture, which exists once the shared texts do.
    GlobalObj::instance();
}

QThumbnailLabel::~QThumbnailLabel() = default;

void QThumbnailLabel::enterEvent(QEvent* event)
{
    m_hovered = true;
    update();
    QLabel::enterEvent(event);
}

void QThumbnailLabel::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QLabel::leaveEvent(event);
}

void QThumbnailLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area(0, 0, width(), height());
    painter.setPen(QPen(QColor(234, 238, 242), 1));
    painter.setBrush(QColor(245, 248, 250));
    painter.drawRoundedRect(area, 4, 4);
    const QPixmap thumbnail = pixmap(Qt::ReturnByValue);
    // The set pixmap shows only after setPictureLoaded(true); until then the default picture is
    // drawn even if a pixmap is set.
    if (m_pictureLoaded && !thumbnail.isNull())
        painter.drawPixmap(area, thumbnail.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else
        drawCentred(painter, area, m_defaultPicture);
    if (m_hovered) {
        painter.setBrush(QColor(0, 0, 0, 0x60));
        painter.drawRoundedRect(area, 4, 4);
        drawCentred(painter, area, *GlobalObj::s_pixPlay);
    }
}
