/*
 * Fills the clipboard object with a parentless copy of each shape among the given items. It skips
 * items that are not shapes and shapes whose duplicate answers null; the copies are deleted with
 * the object.
 */
#include "ShapeMimeData.h"

#include "ShapeBase.h"

#include <QGraphicsItem>

ShapeMimeData::ShapeMimeData(const QList<QGraphicsItem*>& items)
{
    for (QGraphicsItem* item : items) {
        if (const ShapeBase* shape = toShape(item)) {
            if (QGraphicsItem* copy = shape->duplicate())
                m_items.append(copy);
        }
    }
}

ShapeMimeData::~ShapeMimeData()
{
    qDeleteAll(m_items);
}
