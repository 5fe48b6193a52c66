/*
 * Keeps at most one dashed path item that copies a shape's outline, position, transforms and z
 * order. replace drops the old outline and adds a new one to the scene; moveTo and setRotation
 * move it with the pointer; remove and the destructor delete it. Every access goes through item(),
 * which answers null once the scene is gone.
 */
#include "DragOutline.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPen>

DragOutline::~DragOutline()
{
    remove();
}

QGraphicsPathItem* DragOutline::item() const
{
    // The scene deletes its own items, so once the QPointer is null the outline is gone with it
    // and must not be touched.
    return m_scene ? m_item : nullptr;
}

void DragOutline::replace(const QGraphicsItem* shape, QGraphicsScene* scene)
{
    remove();
    // shape() is in the shape's own coordinates, so copying position, pivot, transform, rotation
    // and scale lays the outline exactly over the shape.
    m_item = new QGraphicsPathItem(shape->shape());
    m_item->setPen(QPen(Qt::DashLine));
    m_item->setPos(shape->pos());
    m_item->setTransformOriginPoint(shape->transformOriginPoint());
    m_item->setTransform(shape->transform());
    m_item->setRotation(shape->rotation());
    m_item->setScale(shape->scale());
    m_item->setZValue(shape->zValue());
    scene->addItem(m_item);
    m_scene = scene;
}

void DragOutline::moveTo(const QPointF& pos)
{
    if (QGraphicsPathItem* outline = item())
        outline->setPos(pos);
}

void DragOutline::setRotation(double angle)
{
    if (QGraphicsPathItem* outline = item())
        outline->setRotation(angle);
}

void DragOutline::remove()
{
    if (QGraphicsPathItem* outline = item()) {
        // The outline is taken out of the scene before it is deleted.
        m_scene->removeItem(outline);
        delete outline;
    }
    m_item = nullptr;
    m_scene = nullptr;
}
