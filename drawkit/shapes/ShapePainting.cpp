/*
 * Two painting helpers for shapes: the frame drawn round a selected shape, and the hit path of an
 * outline widened by its pen.
 */
#include "ShapePainting.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

void drawSelectionFrame(const QGraphicsItem* item, QPainter* painter, const QStyleOptionGraphicsItem* option)
{
    // If the painter squeezes a unit square to nothing, no frame can show.
    const QRectF unit = painter->transform().mapRect(QRectF(0, 0, 1, 1));
    if (qFuzzyIsNull(std::max(unit.width(), unit.height())))
        return;
    const QRectF bounds = item->boundingRect();
    const QRectF mapped = painter->transform().mapRect(bounds);
    // The frame is skipped when the bounds are under one device pixel high or wide.
    if (std::min(mapped.width(), mapped.height()) < 1.0)
        return;
    // The kit's shapes have no Qt pen of their own, so the frame is 1 wide.
    const double pad = 0.5;
    const QRectF frame = bounds.adjusted(-pad, -pad, pad, pad);
    const QColor text = option->palette.windowText().color();
    // Each channel flips against the window text colour: above 127 gives 0, otherwise 255. Black
    // text (0,0,0) thus gives white.
    const auto contrast = [](int channel) { return channel > 127 ? 0 : 255; };
    const QColor bright(contrast(text.red()), contrast(text.green()), contrast(text.blue()));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(bright, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(frame);
    painter->setPen(QPen(QColor("lightskyblue"), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(frame);
}

QPainterPath strokedShape(const QPainterPath& path, const QPen& pen)
{
    // An empty path or no pen leaves the path as it is.
    if (path == QPainterPath() || pen == QPen(Qt::NoPen))
        return path;
    QPainterPathStroker stroker;
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    // A zero width would give an empty stroke, so a tiny one stands in. The path itself is then
    // added so its inside also counts as a hit.
    stroker.setWidth(pen.widthF() <= 0.0 ? 1e-8 : pen.widthF());
    QPainterPath result = stroker.createStroke(path);
    result.addPath(path);
    return result;
}
