#pragma once

#include <QPointF>
#include <QPointer>

class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsScene;

// The dashed copy of a shape's outline that follows the pointer while the
// shape itself waits for the release.
class DragOutline {
public:
    DragOutline() = default;
    ~DragOutline();
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    // Drops any outline and puts a new one over the shape.
    void replace(const QGraphicsItem* shape, QGraphicsScene* scene);
    void moveTo(const QPointF& pos);
    void setRotation(double angle);
    void remove();
    QGraphicsPathItem* item() const;

private:
    QGraphicsPathItem* m_item = nullptr;
    // The outline belongs to this scene; when the scene is gone, so is the outline.
    QPointer<QGraphicsScene> m_scene;
};
