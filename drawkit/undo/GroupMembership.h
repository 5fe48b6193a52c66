#pragma once

#include <QList>

class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsScene;

// The two halves of the group commands. The group keeps its own handles
// throughout; only members come and go.

// The items, deselected, go (back) into the group, which is selected and put on the scene.
void joinGroup(const QList<QGraphicsItem*>& items, QGraphicsItemGroup* group, QGraphicsScene* scene);
// The members leave the group, selected where they are; the group leaves the scene.
void leaveGroup(QGraphicsItemGroup* group, bool recentreMembers);
