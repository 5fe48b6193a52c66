#pragma once

#include "AbstractShapeType.h"

#include <QGraphicsItemGroup>
#include <QObject>

// Shapes that move and stretch as one. Its members are its child items other
// than its handles; it holds plain shapes and groups.
class GraphicsItemGroup : public QObject, public AbstractShapeType<QGraphicsItemGroup> {
    Q_OBJECT
    Q_PROPERTY(QColor pen READ penColor WRITE setPenColor)
    Q_PROPERTY(QColor brush READ brushColor WRITE setBrushColor)
    Q_PROPERTY(double width READ width WRITE setWidth)
    Q_PROPERTY(double height READ height WRITE setHeight)
    Q_PROPERTY(QPointF position READ pos WRITE setPos)
public:
    explicit GraphicsItemGroup(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString typeLabel() const override;
    int shapeKind() const override { return 3; }
    void moveControlPoint(int dir, const QPointF& pos) override;
    void scaleFromHandle(int dir, double sx, double sy, const QPointF& origin) override;
    void recenterGeometry() override;
    QGraphicsItem* duplicate() const override;
    void saveGeometry(ShapeGeometry* geometry) const override;
    void restoreGeometry(const ShapeGeometry& geometry) override;

    void setPenColor(const QColor& colour) { setPen(QPen(colour)); }
    QRectF itemsRect() const { return m_itemsBoundingRect; }
    QRectF initialRect() const { return m_initialRect; }
    QList<QGraphicsItem*> members() const { return membersOf(this); }
    // The child items of any Qt group other than handles.
    static QList<QGraphicsItem*> membersOf(const QGraphicsItemGroup* group);

    // A new group of the items under their nearest shared ancestor (none for
    // items on the scene); items already in a group are left out. A group
    // without parent goes into `scene` when one is given.
    static GraphicsItemGroup* groupItems(const QList<QGraphicsItem*>& items, QGraphicsScene* scene = nullptr);
    // The ancestor the items share, found from the first item's parent chain; null when none.
    static QGraphicsItem* commonAncestor(const QList<QGraphicsItem*>& items);
    // A copy of every member, in child order.
    QList<QGraphicsItem*> duplicateChildren() const;

signals:
    void signalDeleteItem();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QRectF membersRect() const;

    QRectF m_itemsBoundingRect;
    QRectF m_initialRect;
};
