/*
 * Provides the shared behaviour of the plain shapes: handles, flags, hover, a preview picture, the
 * position and size attributes in XML, and the handle state tied to selection. Subclasses supply
 * paint; image() borrows that paint with a fixed pen and brush.
 */
#include "GraphicsItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

GraphicsItem::GraphicsItem(QGraphicsItem* parent)
    : AbstractShape(parent)
{
    // Frame handles come first; the subclasses add their own handles later.
    addFrameHandles();
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

void GraphicsItem::setPenColor(const QColor& colour)
{
    setPen(QPen(colour));
}

QPixmap GraphicsItem::image()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    // The own pen and brush are saved, so the preview always draws black on white and the shape
    // looks the same afterwards.
    const QPen ownPen = m_pen;
    const QBrush ownBrush = m_brush;
    m_pen = QPen(Qt::black);
    m_brush = QBrush(Qt::white);
    {
        // The painter is scoped so it finishes on the pixmap before the pixmap is returned. A
        // default option carries no selected state, so no selection frame is drawn.
        QPainter painter(&picture);
        QStyleOptionGraphicsItem option;
        paint(&painter, &option, nullptr);
    }
    m_pen = ownPen;
    m_brush = ownBrush;
    return picture;
}

bool GraphicsItem::loadBaseAttributes(QXmlStreamReader* reader)
{
    const QXmlStreamAttributes attributes = reader->attributes();
    // A missing attribute reads as 0, so an element without "rotate" or "z" loads unrotated at z
    // 0.
    const auto number = [&attributes](const char* name) { return attributes.value(name).toDouble(); };
    m_width = number("width");
    m_height = number("height");
    setZValue(number("z"));
    setRotation(number("rotate"));
    // Position is set last, after size, z and rotation.
    setPos(number("x"), number("y"));
    return true;
}

bool GraphicsItem::saveBaseAttributes(QXmlStreamWriter* writer) const
{
    writer->writeAttribute("rotate", QString("%1").arg(rotation()));
    writer->writeAttribute("x", QString("%1").arg(pos().x()));
    writer->writeAttribute("y", QString("%1").arg(pos().y()));
    writer->writeAttribute("z", QString("%1").arg(zValue()));
    writer->writeAttribute("width", QString("%1").arg(m_width));
    writer->writeAttribute("height", QString("%1").arg(m_height));
    return true;
}

QVariant GraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // A member of a group is never selected on its own: Qt hands its selection to the group.
    if (change == ItemSelectedHasChanged)
        setHandleState(value.toBool() ? 2 : 0);
    return QGraphicsItem::itemChange(change, value);
}

void GraphicsItem::contextMenuEvent(QGraphicsSceneContextMenuEvent*)
{
    // Consumed, so no item beneath the shape gets it.
}
