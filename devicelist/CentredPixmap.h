#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

// Draws the picture at its own size with its centre on the area's centre, as
// the device lists' cards place their placeholder and play badge.
inline void drawCentred(QPainter* painter, const QRect& area, const QPixmap& picture)
{
    painter->drawPixmap(
        area.center().x() - picture.width() / 2 + 1, area.center().y() - picture.height() / 2 + 1, picture);
}
