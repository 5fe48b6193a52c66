#pragma once

#include <QPainterPath>

class QGraphicsItem;
class QPainter;
class QPen;
class QStyleOptionGraphicsItem;

// The frame a selected shape draws around its bounding rectangle; nothing
// when the shape is smaller than a device pixel.
void drawSelectionFrame(const QGraphicsItem* item, QPainter* painter, const QStyleOptionGraphicsItem* option);

// The hit shape of an outline shape: the path widened by its pen.
QPainterPath strokedShape(const QPainterPath& path, const QPen& pen);
