#pragma once

#include "datacore/ModelTree.h"
#include "datacore/TreeItemRecords.h"

// A device tree built row by row, for the kinds of rows the data core's
// models do not make (group rows, follow rows, odd device classes).
template <typename Item> class FixtureTree : public ModelTree<Item> {
public:
    // Appends a row under parent (top level when null) and answers it.
    Item& add(Item* parent, Item item)
    {
        this->beginResetModel();
        Item& added = this->appendItem(parent ? parent->children : this->m_root, parent, std::move(item));
        this->endResetModel();
        return added;
    }
    void clear() { this->clearTree(); }
    QModelIndex indexOf(const Item& item) const { return this->createIndex(item.row, 0, const_cast<Item*>(&item)); }
};

inline StoreTreeItem storeRow(int kind, const QString& name)
{
    StoreTreeItem item;
    item.info.kind = std::uint8_t(kind);
    item.info.name = name;
    return item;
}

inline StoreTreeItem storeDeviceRow(const QString& deviceId, int deviceClass = 0)
{
    StoreTreeItem item;
    item.info.kind = TreeItemDevice;
    item.info.node.nodeType = deviceClass;
    item.info.node.deviceId = deviceId;
    item.info.node.name = deviceId;
    return item;
}

inline FollowTreeItem followRow(int kind, const QString& deviceId)
{
    FollowTreeItem item;
    item.info.kind = std::int16_t(kind);
    item.info.deviceId = deviceId;
    item.info.name = deviceId;
    return item;
}
