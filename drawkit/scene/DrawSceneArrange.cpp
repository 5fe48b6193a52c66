// The arrange, spread, stretch and grouping operations of the drawing scene.
#include "DrawScene.h"

#include "drawkit/shapes/GraphicsItemGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QRectF sceneRectOf(const QGraphicsItem* item)
{
    // Measured as the scene-space bounding box, so a rotated item is measured by the box around
    // its rotated outline.
    return item->mapRectToScene(item->boundingRect());
}

bool usableFactor(double factor)
{
    // A zero width or height makes the ratio infinite or NaN; this test rejects those and a zero
    // factor.
    return std::isfinite(factor) && factor != 0;
}

} // namespace

void DrawScene::arrangeSelected(int kind)
{
    const QList<QGraphicsItem*> selected = selectedItems();
    // An empty selection or an out-of-range kind does nothing.
    if (selected.isEmpty() || kind < ArrangeTop || kind > SameSize)
        return;
    if (kind == SpreadHorizontally || kind == SpreadVertically) {
        spreadSelected(kind);
        return;
    }
    // The reference is the first item in the selectedItems order. It passes through the loop as
    // well.
    const QRectF reference = sceneRectOf(selected.first());
    const QPointF centre = reference.center();
    // Edge alignments use the truncated centre, while centre alignments use the exact one. For
    // example, with a reference centre y of 25.5, aligning tops moves the reference itself by
    // -0.5.
    const double cx = std::trunc(centre.x());
    const double cy = std::trunc(centre.y());
    for (QGraphicsItem* item : selected) {
        // Group members are skipped, because moving their group carries them.
        if (isInGroup(item))
            continue;
        const QRectF r = sceneRectOf(item);
        QPointF target = r.center();
        switch (kind) {
        case ArrangeTop:
            // For example, a reference with top 10 and height 30 has cy 25. An item of height 10
            // gets centre 25 + (10 - 30) / 2 = 15, which puts its top at 10.
            target.setY(cy + (r.height() - reference.height()) / 2);
            break;
        case ArrangeVerticalCentre:
            target.setY(centre.y());
            break;
        case ArrangeHorizontalCentre:
            target.setX(centre.x());
            break;
        case ArrangeBottom:
            target.setY(cy - (r.height() - reference.height()) / 2);
            break;
        case ArrangeLeft:
            target.setX(cx - (reference.width() - r.width()) / 2);
            break;
        case ArrangeRight:
            target.setX(cx + (reference.width() - r.width()) / 2);
            break;
        case ArrangeCentre:
            target = centre;
            break;
        default:
            // For the stretch kinds the target stays the item's own centre, so the offset is zero
            // and no move is announced.
            stretchSelected(kind, item, selected.first());
            break;
        }
        const QPointF offset = target - r.center();
        if (!offset.isNull()) {
            // Each item is marked just before its own change, because a mark replaces the marks of
            // the earlier items.
            markEditStart({ item });
            item->moveBy(offset.x(), offset.y());
            emit itemMoved(item, offset);
        }
    }
}

void DrawScene::stretchSelected(int kind, QGraphicsItem* item, QGraphicsItem* reference)
{
    ShapeBase* shape = toShape(item);
    const ShapeBase* model = toShape(reference);
    if (!shape || !model)
        return;
    // The ratio is the reference's size over the item's size. For example, a reference 100 wide
    // and an item 50 wide give sx = 2.
    const double sx = model->width() / shape->width();
    const double sy = model->height() / shape->height();
    int handle = 5;
    QPointF scale(sx, sy);
    if (kind == SameWidth) {
        handle = 4;
        scale.setY(1);
    } else if (kind == SameHeight) {
        handle = 6;
        scale.setX(1);
    }
    // An item that already has the reference's size is left alone and not announced.
    if (scale.x() == 1 && scale.y() == 1)
        return;
    // A line has no frame handles, and a text no size of its own: both stay as they are.
    if (!shape->hasHandle(handle) || !usableFactor(scale.x()) || !usableFactor(scale.y()))
        return;
    markEditStart({ item });
    // The scaling is anchored at the position of the opposite handle, so that side stays in place.
    shape->scaleFromHandle(handle, scale.x(), scale.y(), shape->oppositeHandlePos(handle));
    shape->recenterGeometry();
    emit itemResize(item, handle, scale);
}

void DrawScene::spreadSelected(int kind)
{
    struct Entry {
        QGraphicsItem* item;
        double low;
        double size;
        double centre;
    };
    std::vector<Entry> entries;
    for (QGraphicsItem* item : selectedItems()) {
        if (isInGroup(item))
            continue;
        const QRectF r = sceneRectOf(item);
        const double low = kind == SpreadHorizontally ? r.left() : r.top();
        const double high = kind == SpreadHorizontally ? r.right() : r.bottom();
        entries.push_back({ item, low, high - low, (low + high) / 2 });
    }
    if (entries.empty())
        return;
    // Entries are ordered by centre. The stable sort keeps the selection order for equal centres.
    std::stable_sort(
        entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.centre < b.centre; });
    // Single precision, as the gaps were always measured.
    const float span = static_cast<float>(entries.back().low + entries.back().size - entries.front().low);
    float total = 0;
    for (const Entry& entry : entries)
        total += static_cast<float>(entry.size);
    const float gap = entries.size() > 1 ? (span - total) / static_cast<float>(entries.size() - 1) : 0.0f;
    float position = static_cast<float>(entries.front().low);
    for (const Entry& entry : entries) {
        const double shift = position - entry.low;
        const QPointF offset = kind == SpreadHorizontally ? QPointF(shift, 0) : QPointF(0, shift);
        markEditStart({ entry.item });
        entry.item->moveBy(offset.x(), offset.y());
        emit itemMoved(entry.item, offset);
        position += static_cast<float>(entry.size);
        position += gap;
    }
}

GraphicsItemGroup* DrawScene::groupShapes(const QList<QGraphicsItem*>& items, bool addToScene)
{
    // The members are marked before grouping, so the undo step returns them to their ungrouped
    // state.
    markEditStart(items);
    // With addToScene false the group is given no scene here.
    GraphicsItemGroup* group = GraphicsItemGroup::groupItems(items, addToScene ? this : nullptr);
    group->recenterGeometry();
    return group;
}

void DrawScene::ungroupShapes(QGraphicsItemGroup* group)
{
    // The group is deselected first, so that only the members end up selected.
    group->setSelected(false);
    // Only the members leave: the group's handles go with it.
    for (QGraphicsItem* member : GraphicsItemGroup::membersOf(group)) {
        group->removeFromGroup(member);
        member->setSelected(true);
    }
    // After this the caller's group pointer no longer points to a live object.
    removeItem(group);
    delete group;
}
