/*
 * Shows a picture and lets one rectangle be dragged over it. The rectangle's corners are kept in
 * widget pixels, while callers exchange the rectangle in units of 0 to 1000. setRegion stores
 * units and placeCorners turns them into pixel corners. The mouse handlers move those corners, and
 * getRegion converts them back with the widget's current size.
 */
#include "QDrawRegionWgt.h"

#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace {

constexpr int kUnits = 1000;

// Widget pixels to units; a widget without size has no place to convert.
int toUnits(int pixels, int size)
{
    // For 200 px across a 400 px widget: 200 * 1000 / 400 = 500 units.
    return size > 0 ? pixels * kUnits / size : 0;
}

int toPixels(int units, int size)
{
    // Back again: 500 units across 400 px give 200 px. The product is taken in double and
    // truncated toward zero.
    return static_cast<int>(static_cast<double>(units) * size / kUnits);
}

} // namespace

QDrawRegionWgt::QDrawRegionWgt(QWidget* parent)
    : QWidget(parent)
    , waitingMovie(new QMovie(QStringLiteral(":/Oravin/Assets/Image/Common/ico_waiting.gif"), QByteArray(), this))
    , waitingLabel(new QLabel(this))
{
    waitingLabel->setMovie(waitingMovie);
}

void QDrawRegionWgt::enableDrawing()
{
    drawEnabled = true;
}

void QDrawRegionWgt::placeCorners()
{
    // Also run again by setPicture, so the corners follow the widget's size at that moment.
    anchorPoint = QPoint(toPixels(regionX, width()), toPixels(regionY, height()));
    cursorPoint = QPoint(toPixels(regionX + regionWidth, width()), toPixels(regionY + regionHeight, height()));
}

void QDrawRegionWgt::setRegion(int x, int y, int w, int h)
{
    regionX = x;
    regionY = y;
    regionWidth = w;
    regionHeight = h;
    placeCorners();
    update();
}

QRect QDrawRegionWgt::getRegion() const
{
    const QPoint p1(toUnits(anchorPoint.x(), width()), toUnits(anchorPoint.y(), height()));
    const QPoint p2(toUnits(cursorPoint.x(), width()), toUnits(cursorPoint.y(), height()));
    return QRect(p1, p2);
}

QRect QDrawRegionWgt::normalizedRegion() const
{
    // QRect(0, 0, 1001, 1001) spans 0 to 1000 inclusive, so a corner at 1000 stays inside.
    return getRegion().normalized().intersected(QRect(0, 0, kUnits + 1, kUnits + 1));
}

void QDrawRegionWgt::setPicture(const QPixmap& newPicture)
{
    picture = newPicture;
    placeCorners();
}

void QDrawRegionWgt::mousePressEvent(QMouseEvent* event)
{
    if (!drawEnabled)
        return;
    anchorPoint = event->pos();
    dragging = true;
}

void QDrawRegionWgt::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    QPoint at = event->pos();
    // Clamped so the corner stays on the widget while the drag goes past its edges.
    if (at.x() > width())
        at.setX(width() - 1);
    if (at.y() > height())
        at.setY(height() - 1);
    at.setX(qMax(0, at.x()));
    at.setY(qMax(0, at.y()));
    cursorPoint = at;
    update();
}

void QDrawRegionWgt::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    // Release ends the one allowed drag; another needs enableDrawing.
    drawEnabled = false;
}

void QDrawRegionWgt::paintEvent(QPaintEvent*)
{
    // Without a picture only the 44 by 44 spinner shows in the middle, and no rectangle is
    // painted.
    if (picture.isNull()) {
        waitingMovie->start();
        waitingLabel->resize(44, 44);
        waitingLabel->move(width() / 2 - 22, height() / 2 - 22);
        waitingLabel->show();
        return;
    }
    waitingMovie->stop();
    waitingLabel->hide();
    QPainter painter(this);
    painter.drawPixmap(rect(), picture);
    painter.setPen(QPen(QColor(QStringLiteral("#2F89FC")), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(anchorPoint, cursorPoint));
}
