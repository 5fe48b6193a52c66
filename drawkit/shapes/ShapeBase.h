#pragma once

#include <QBrush>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

class QGraphicsItem;
class SizeHandleRect;

// The geometry an edit may change, each class filling in what it has, so
// that undo can put a shape back exactly rather than apply an inverse.
struct ShapeGeometry {
    QRectF localRect;
    double width = 0;
    double height = 0;
    QRectF initialRect;
    QRectF itemsRect;
    QPointF originPoint;
    double ratioX = 0;
    double ratioY = 0;
    int startAngle = 0;
    int endAngle = 0;
    QPolygonF points;
    QPolygonF initialPoints;
};

// What the scene, the tools and the undo commands ask of any shape, whichever
// Qt item it rests on, with the pen, brush, handles and geometry all shapes
// keep. Geometry is in the shape's own coordinates, around its origin.
// GUI thread only.
class ShapeBase {
public:
    explicit ShapeBase(QGraphicsItem* self);
    virtual ~ShapeBase() = default;
    ShapeBase(const ShapeBase&) = delete;
    ShapeBase& operator=(const ShapeBase&) = delete;

    virtual QString typeLabel() const;
    // The user drags control handle dir (9 and up) to pos, in the parent's (scene) coordinates.
    virtual void moveControlPoint(int dir, const QPointF& pos);
    // Scales the geometry the last recentre kept by (sx, sy) about origin
    // (own coordinates) while frame handle dir (1 to 8) is dragged.
    virtual void scaleFromHandle(int dir, double sx, double sy, const QPointF& origin);
    virtual QRectF rect() const { return m_localRect; }
    virtual int shapeKind() const = 0;
    // Ends an edit: the origin becomes the middle of the geometry again, the
    // picture stays where it is, and the next stretch starts from here.
    virtual void recenterGeometry();
    virtual void move(const QPointF& delta);
    // A parentless copy, or null for shapes that cannot be copied.
    virtual QGraphicsItem* duplicate() const;
    // The direction of the last handle.
    virtual int handleCount() const;
    virtual QPointF handlePos(int dir) const;
    // Places the frame handles (1 to 8) on r.
    virtual void updateHandles(const QRectF& r);
    virtual void saveGeometry(ShapeGeometry* geometry) const;
    // Back to a saved geometry, handles included.
    virtual void restoreGeometry(const ShapeGeometry& geometry);

    // The fixed point of a resize: the frame handle opposite dir, (0, 0) for
    // a direction outside 1 to 8 or a shape without frame handles.
    QPointF oppositeHandlePos(int dir) const;
    // The direction of the first handle containing the scene point, visible or not; 0 when none.
    int handleAt(const QPointF& scenePos) const;
    void setHandleState(int state);
    bool hasHandle(int dir) const;
    const std::vector<SizeHandleRect*>& handles() const { return m_handles; }

    QPen pen() const { return m_pen; }
    void setPen(const QPen& pen) { m_pen = pen; }
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush& brush) { m_brush = brush; }
    QColor penColor() const { return m_pen.color(); }
    QColor brushColor() const { return m_brush.color(); }
    void setBrushColor(const QColor& colour) { m_brush.setColor(colour); }
    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);

    QGraphicsItem* item() const { return m_item; }

protected:
    SizeHandleRect* addHandle(int dir, bool control);
    void addFrameHandles();
    // Deletes and forgets the handle of direction dir, if there is one.
    void removeHandle(int dir);
    void removeAllHandles();
    // Copies what every copy shares: pen, brush, size, place, transform, z + 0.1.
    void copyAppearanceTo(ShapeBase* copy) const;

    QBrush m_brush { QColor(255, 0, 0, 100), Qt::SolidPattern };
    QPen m_pen;
    std::vector<SizeHandleRect*> m_handles;
    QRectF m_localRect;
    double m_width = 0;
    double m_height = 0;

private:
    QGraphicsItem* m_item;
};

// The shape side of an item, or null when the item is no shape (a handle, an outline).
ShapeBase* toShape(QGraphicsItem* item);
const ShapeBase* toShape(const QGraphicsItem* item);
// A member of a group never counts or acts on its own.
bool isInGroup(const QGraphicsItem* item);
// Applies the axis rule of a stretch: edge handles 2 and 6 keep the width, 4 and 8 the height.
void applyHandleAxes(int dir, double* sx, double* sy);
// translate(origin) . scale(sx, sy) . translate(-origin)
QTransform scaleAbout(const QPointF& origin, double sx, double sy);
