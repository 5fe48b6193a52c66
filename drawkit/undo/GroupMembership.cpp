/*
 * Moves items into and out of a group for grouping undo steps. joinGroup deselects the items, adds
 * them to the group, puts the group on the scene if it has none and selects it. leaveGroup takes
 * each member out and selects it, recentres shape members if asked, and takes the group off its
 * scene without deleting it.
 */
#include "GroupMembership.h"

#include "drawkit/shapes/GraphicsItemGroup.h"

#include <QGraphicsScene>

void joinGroup(const QList<QGraphicsItem*>& items, QGraphicsItemGroup* group, QGraphicsScene* scene)
{
    for (QGraphicsItem* item : items) {
        item->setSelected(false);
        // Items for which isInGroup holds are left where they are.
        if (!isInGroup(item))
            group->addToGroup(item);
    }
    if (!group->scene() && scene)
        scene->addItem(group);
    group->setSelected(true);
    if (QGraphicsScene* own = group->scene())
        own->update();
}

void leaveGroup(QGraphicsItemGroup* group, bool recentreMembers)
{
    // The scene is read first so the group can still be taken off it after all its members have
    // left.
    QGraphicsScene* scene = group->scene();
    group->setSelected(false);
    for (QGraphicsItem* member : GraphicsItemGroup::membersOf(group)) {
        group->removeFromGroup(member);
        member->setSelected(true);
        if (ShapeBase* shape = toShape(member); shape && recentreMembers)
            shape->recenterGeometry();
    }
    if (scene) {
        scene->removeItem(group);
        scene->update();
    }
}
