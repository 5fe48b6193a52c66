#pragma once

#include "ShapeBase.h"

#include <QPointF>
#include <QTransform>

#include <vector>

class QGraphicsItem;

// An item's place, transform and shape geometry, a group's members with it,
// taken at one moment. Restoring it puts the item back exactly, where undoing
// by an inverse transform would pivot elsewhere or round.
class ShapeState {
public:
    ShapeState() = default;
    explicit ShapeState(QGraphicsItem* item);

    QGraphicsItem* item() const { return m_item; }
    void restore() const;

private:
    QGraphicsItem* m_item = nullptr;
    QPointF m_pos;
    double m_rotation = 0;
    double m_scale = 1;
    QTransform m_transform;
    QPointF m_transformOrigin;
    bool m_isShape = false;
    ShapeGeometry m_geometry;
    std::vector<ShapeState> m_members;
};

// The states of several items, restored together: each as `take` gives it, or as it is now.
std::vector<ShapeState> statesOf(const QList<QGraphicsItem*>& items, ShapeState (*take)(QGraphicsItem*) = nullptr);
void restoreAll(const std::vector<ShapeState>& states);
