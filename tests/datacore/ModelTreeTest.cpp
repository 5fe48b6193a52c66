/*
 * Tests the ModelTree template through GrowingTree, a subclass that appends StoreTreeItem rows
 * with the matching insert notifications, and checks that ModelCheck itself catches a broken
 * model. The tests cover index and parent rules and item pointers that must stay valid while lists
 * grow. They also cover an index with a null internal pointer and deep copies of item subtrees.
 */
#include "datacore/ModelTree.h"
#include "ModelCheck.h"
#include "datacore/TreeItemRecords.h"

#include <gtest/gtest.h>

namespace {

// A tree that appends rows the way the concrete models do.
class GrowingTree : public ModelTree<StoreTreeItem> {
public:
    QModelIndex appendRow(const QModelIndex& parent, const QString& name)
    {
        // An invalid parent means the top level, kept in m_root; items there are groups, and their
        // children are devices.
        StoreTreeItem* parentItem = parent.isValid() ? itemAt(parent) : nullptr;
        auto& list = parentItem ? parentItem->children : m_root;
        // The new row's position is the current size, and it is announced before appendItem so
        // views see a consistent model.
        beginInsertRows(parent, list.size(), list.size());
        StoreTreeItem item;
        item.info.kind = parentItem ? TreeItemDevice : TreeItemGroup;
        item.info.name = name;
        item.info.node.name = name;
        appendItem(list, parentItem, std::move(item));
        endInsertRows();
        return index(list.size() - 1, 0, parent);
    }
    // An index of this model that carries no item, as a stale view might hand in.
    QModelIndex emptyIndex() const { return createIndex(0, 0, static_cast<void*>(nullptr)); }
};

// A model that claims a row it cannot index: the checker must notice.
class BrokenModel : public QAbstractListModel {
public:
    // The model claims two top-level rows, but index returns only invalid indexes, which the
    // tester must report.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QModelIndex index(int, int, const QModelIndex& = QModelIndex()) const override { return {}; }
};

TEST(ModelCheck, ReportsABrokenModel)
{
    BrokenModel broken;
    vntest::ModelCheck check(&broken);
    EXPECT_FALSE(check.problems().isEmpty());
}

TEST(ModelTree, EmptyTreeHasNoRows)
{
    GrowingTree tree;
    vntest::ModelCheck check(&tree);
    EXPECT_EQ(tree.rowCount(), 0);
    EXPECT_FALSE(tree.index(0, 0).isValid());
    EXPECT_EQ(tree.columnCount(), 1);
    EXPECT_MODEL_OK(check);
}

TEST(ModelTree, IndexParentAndLevelRules)
{
    GrowingTree tree;
    vntest::ModelCheck check(&tree);
    const QModelIndex first = tree.appendRow({}, "g0");
    const QModelIndex second = tree.appendRow({}, "g1");
    const QModelIndex device = tree.appendRow(second, "d0");
    const QModelIndex device2 = tree.appendRow(second, "d1");

    // Top-level rows have no parent; the parent of d1 is g1, at row 1, column 0.
    EXPECT_FALSE(tree.parent(first).isValid());
    EXPECT_EQ(tree.parent(device2), second);
    EXPECT_EQ(tree.parent(device2).row(), 1);
    EXPECT_EQ(tree.parent(device2).column(), 0);
    EXPECT_EQ(tree.rowCount(device), 0);
    EXPECT_EQ(tree.columnCount(device), 1);
    // Only column 0 exists, and second has two children, so row 2 is out of range.
    EXPECT_FALSE(tree.index(0, 1, second).isValid());
    EXPECT_FALSE(tree.index(2, 0, second).isValid());
    // level counts depth from 0 at the top, so a device is at 1; row is the item's place under its
    // parent.
    EXPECT_EQ(GrowingTree::itemAt(device2)->level, 1);
    EXPECT_EQ(GrowingTree::itemAt(device2)->row, 1);
    EXPECT_EQ(GrowingTree::itemAt(device2)->parent, GrowingTree::itemAt(second));
    // The template answers no role itself.
    EXPECT_FALSE(tree.data(device, Qt::DisplayRole).isValid());
    EXPECT_MODEL_OK(check);
}

TEST(ModelTree, ItemAddressesSurviveAppends)
{
    GrowingTree tree;
    vntest::ModelCheck check(&tree);
    const QModelIndex group = tree.appendRow({}, "g0");
    const QModelIndex device = tree.appendRow(group, "d0");
    const QPersistentModelIndex otherGroup = tree.appendRow({}, "g1");
    // Raw item pointers taken before 100 appends at each level must still be the ones the indexes
    // carry afterwards, so growing a list must not move its items.
    StoreTreeItem* groupItem = GrowingTree::itemAt(group);
    StoreTreeItem* deviceItem = GrowingTree::itemAt(device);
    for (int i = 0; i < 100; ++i) {
        tree.appendRow({}, QStringLiteral("g%1").arg(i + 2));
        tree.appendRow(group, QStringLiteral("d%1").arg(i + 1));
    }
    EXPECT_EQ(tree.index(0, 0).internalPointer(), groupItem);
    EXPECT_EQ(tree.index(0, 0, tree.index(0, 0)).internalPointer(), deviceItem);
    EXPECT_EQ(deviceItem->info.name, QStringLiteral("d0"));
    EXPECT_EQ(GrowingTree::itemAt(otherGroup)->info.name, QStringLiteral("g1"));
    EXPECT_MODEL_OK(check);
}

TEST(ModelTree, NullInternalPointerGivesNoRows)
{
    GrowingTree tree;
    tree.appendRow({}, "g0");
    const QModelIndex empty = tree.emptyIndex();
    ASSERT_TRUE(empty.isValid());
    // The itemless index is answered as having no children and no parent.
    EXPECT_EQ(tree.rowCount(empty), 0);
    EXPECT_FALSE(tree.index(0, 0, empty).isValid());
    EXPECT_FALSE(tree.parent(empty).isValid());
}

TEST(ModelTree, CopyingAnItemCopiesItsSubtreeDeeply)
{
    StoreTreeItem group;
    group.info.name = "g";
    StoreTreeItem child;
    child.info.node.name = "d";
    StoreTreeItem& added = group.children.append(child);
    added.parent = &group;

    // The copy must rebuild its children and point each child's parent at the copy, not at the
    // source.
    StoreTreeItem copy = group;
    ASSERT_EQ(copy.children.size(), 1);
    EXPECT_NE(&copy.children[0], &group.children[0]);
    EXPECT_EQ(copy.children[0].parent, &copy);
    copy.children[0].info.node.name = "changed";
    EXPECT_EQ(group.children[0].info.node.name, QStringLiteral("d"));
}

} // namespace
