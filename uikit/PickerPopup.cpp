/*
 * Helpers shared by the picker fields. One builds the parentless translucent popup frame whose
 * border image draws the shadow, with an OpaqueFrame for screens without a compositor. The other
 * places that frame under or over its field.
 */
#include "PickerPopup.h"

#include "BackPaintWidget.h"
#include "OpaqueFrame.h"

#include <QGuiApplication>
#include <QScreen>

BackPaintWidget* makePickerFrame(bool allowChildFocus)
{
    auto* frame = new BackPaintWidget(nullptr, allowChildFocus);
    frame->setObjectName(QStringLiteral("calendarFramWidget"));
    frame->setStyleSheet(
        QStringLiteral("QWidget#calendarFramWidget{border-image:url(:/Image/back.png);border-width:8px 8px 8px 8px;}"));
    frame->setAttribute(Qt::WA_TranslucentBackground);
    frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The picture's white face starts eight pixels in, after its shadow.
    new OpaqueFrame(frame, [frame] { return frame->rect().adjusted(7, 7, -7, -7); });
    return frame;
}

QPoint popupPoint(const QWidget* field, int pickerHeight)
{
    QPoint point = field->mapToGlobal(QPoint(-8, field->height()));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Field bottom at global y 900, field 30 high, picker 300 high, available height 1080: 1200 >
    // 1080, so y becomes 900 - 30 - 300 = 570.
    if (point.y() + pickerHeight > available.height())
        point.setY(point.y() - field->height() - pickerHeight);
    return point;
}
