#pragma once

#include "ModelTreeItem.h"
#include "provider/logbase/LogBase.h"

#include <QAbstractItemModel>
#include <QQueue>

// Read-only one-column model over a tree of MODEL_TREE_ITEM records.
// Concrete models build and change the tree on the GUI thread and announce
// every change with the usual model notifications.
template <typename Item> class ModelTree : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;
    ~ModelTree() override { m_root.clear(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (!hasIndex(row, column, parent))
            return {};
        if (parent.isValid()) {
            Item* parentItem = itemAt(parent);
            if (!parentItem)
                return {};
            return createIndex(row, column, &parentItem->children[row]);
        }
        return createIndex(row, column, const_cast<Item*>(&m_root[row]));
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        const Item* item = itemAt(child);
        if (item && item->parent)
            return createIndex(item->parent->row, 0, item->parent);
        return {};
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid()) {
            const Item* parentItem = itemAt(parent);
            if (!parentItem) {
                VN_LOG_INFO("VnDataCore", "###parentItem  is nullptr###");
                return 0;
            }
            return parentItem->children.size();
        }
        return m_root.size();
    }

    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }

    QVariant data(const QModelIndex&, int) const override { return {}; }

    static Item* itemAt(const QModelIndex& index) { return static_cast<Item*>(index.internalPointer()); }

protected:
    // Appends to a list of the tree and sets the row, parent and level rule.
    static Item& appendItem(ModelTreeItemList<Item>& list, Item* parentItem, Item item)
    {
        item.row = list.size();
        item.parent = parentItem;
        item.level = parentItem ? parentItem->level + 1 : 0;
        return list.append(std::move(item));
    }

    // Takes a row out of its list and renumbers the rows after it.
    static void takeRow(ModelTreeItemList<Item>& list, int row)
    {
        list.removeAt(row);
        for (int i = row; i < list.size(); ++i)
            list[i].row = i;
    }

    void removeChildrenOf(const QModelIndex& parentIndex)
    {
        Item* item = parentIndex.isValid() ? itemAt(parentIndex) : nullptr;
        if (!item || item->children.isEmpty())
            return;
        beginRemoveRows(parentIndex, 0, item->children.size() - 1);
        item->children.clear();
        endRemoveRows();
    }

    void clearTree()
    {
        beginResetModel();
        m_root.clear();
        endResetModel();
    }

    enum class Visit { Found, Descend, Skip };

    // Breadth-first from row 0: the first index that the visitor accepts.
    template <typename Visitor> QModelIndex walkFromFirstRow(Visitor visit) const
    {
        QQueue<QModelIndex> queue;
        const QModelIndex start = index(0, 0);
        if (!start.isValid())
            return {};
        queue.enqueue(start);
        while (!queue.isEmpty()) {
            const QModelIndex current = queue.dequeue();
            const Item* item = itemAt(current);
            if (!item)
                continue;
            const Visit verdict = visit(*item);
            if (verdict == Visit::Found)
                return current;
            if (verdict == Visit::Skip)
                continue;
            for (int row = 0; row < item->children.size(); ++row)
                queue.enqueue(index(row, 0, current));
        }
        return {};
    }

    QModelIndex findDeviceIndex(const QString& deviceId) const
    {
        return walkFromFirstRow([&deviceId](const Item& item) {
            if (item.info.kind != 2)
                return Visit::Descend;
            return item.info.node.deviceId == deviceId ? Visit::Found : Visit::Skip;
        });
    }

    // Only group rows of kind 0 are searched.
    QModelIndex findGroupIndex(const QString& groupId) const
    {
        return walkFromFirstRow([&groupId](const Item& item) {
            if (item.info.kind != 0)
                return Visit::Skip;
            return item.info.groupId == groupId ? Visit::Found : Visit::Descend;
        });
    }

    // Sets a device row's name, full length, and tells the views.
    void renameDeviceRow(const QString& deviceId, const QString& newName)
    {
        const QModelIndex found = findDeviceIndex(deviceId);
        if (!found.isValid())
            return;
        itemAt(found)->info.node.name = newName;
        emit dataChanged(found, found);
    }

    // Removes one device row and keeps its group's counts right.
    void removeDeviceRowAt(const QModelIndex& deviceIndex)
    {
        if (!deviceIndex.isValid())
            return;
        const QModelIndex groupIndex = deviceIndex.parent();
        Item* group = itemAt(groupIndex);
        if (!group || deviceIndex.row() >= group->children.size())
            return;
        const bool wasOnline = group->children[deviceIndex.row()].info.node.isOnline;
        beginRemoveRows(groupIndex, deviceIndex.row(), deviceIndex.row());
        takeRow(group->children, deviceIndex.row());
        group->info.deviceCount -= 1;
        if (wasOnline)
            group->info.onlineCount -= 1;
        endRemoveRows();
        emit dataChanged(groupIndex, groupIndex);
    }

    // Device trees answer only the tool tip: the group's or the device's name.
    QVariant toolTipData(const QModelIndex& index, int role) const
    {
        const Item* item = index.isValid() ? itemAt(index) : nullptr;
        if (!item || role != Qt::ToolTipRole)
            return {};
        return item->info.kind == 2 ? item->info.node.name : item->info.name;
    }

    ModelTreeItemList<Item> m_root;
};
