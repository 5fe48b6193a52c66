/*
 * Builds the text label on QGraphicsTextItem through the shape template, fixing its font, colour
 * and flags at construction. Its frame handles are laid on the text's own bounds.
 */
#include "GraphicsTextItem.h"

#include <QFont>

GraphicsTextItem::GraphicsTextItem(const QString& text, QGraphicsItem* parent)
    : AbstractShapeType<QGraphicsTextItem>(parent)
{
    QFont face(QStringLiteral("Microsoft YaHei"));
    face.setPixelSize(16);
    face.setBold(true);
    setFont(face);
    setDefaultTextColor(Qt::green);
    setFlags(ItemIsMovable | ItemIsSelectable);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setPlainText(text);
    addFrameHandles();
    updateHandles(QGraphicsTextItem::boundingRect());
}

QString GraphicsTextItem::typeLabel() const
{
    return tr("word");
}

// Only the pixel size changes; the family and the bold weight stay as set.
void GraphicsTextItem::setFontSize(int pixels)
{
    QFont face = font();
    face.setPixelSize(pixels);
    setFont(face);
}
