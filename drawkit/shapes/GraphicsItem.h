#pragma once

#include "AbstractShapeType.h"

#include <QObject>
#include <QPixmap>

class QXmlStreamReader;
class QXmlStreamWriter;

// The QObject side of the plain shapes (rectangle, ellipse, polygon, line,
// curve): properties, the delete signal, and selection showing the handles.
class GraphicsItem : public QObject, public AbstractShape {
    Q_OBJECT
    Q_PROPERTY(QColor pen READ penColor WRITE setPenColor)
    Q_PROPERTY(QColor brush READ brushColor WRITE setBrushColor)
    Q_PROPERTY(double width READ width WRITE setWidth)
    Q_PROPERTY(double height READ height WRITE setHeight)
    Q_PROPERTY(QPointF position READ pos WRITE setPos)
public:
    explicit GraphicsItem(QGraphicsItem* parent = nullptr);

    // A solid pen of that colour, 1 wide.
    void setPenColor(const QColor& colour);
    // A 64 x 64 picture of the shape drawn in black on white; the shape's
    // own pen and brush are left as they were.
    virtual QPixmap image();

    bool loadBaseAttributes(QXmlStreamReader* reader);
    bool saveBaseAttributes(QXmlStreamWriter* writer) const;

signals:
    void signalDeleteItem();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
};
