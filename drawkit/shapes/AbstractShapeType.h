#pragma once

#include "ShapeBase.h"

#include <QGraphicsItem>

// A Qt graphics item of base T that is also an editable shape.
template <typename T> class AbstractShapeType : public T, public ShapeBase {
public:
    explicit AbstractShapeType(QGraphicsItem* parent = nullptr)
        : T(parent)
        , ShapeBase(this)
    {
    }
};

using AbstractShape = AbstractShapeType<QGraphicsItem>;
