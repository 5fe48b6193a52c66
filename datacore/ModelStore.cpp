/*
 * Builds the store tree from device records as one group row over a row per device. It keeps the
 * group's online and device counts in step as devices change state or are removed. The whole build
 * happens inside one model reset. It ends by signalling the group's index, so listeners act on the
 * finished tree.
 */
#include "ModelStore.h"

ModelStore::ModelStore(QObject* parent)
    : ModelTree(parent)
{
}

void ModelStore::AppendItems(const QModelIndex&, const std::vector<CameraInfo>& devices, int groupKind)
{
    VN_LOG_INFO("VnDataCore", "devList size: {}", devices.size());

    // The whole tree is built inside the reset so views never see a half tree.
    beginResetModel();
    m_root.clear();
    StoreTreeItem groupItem;
    groupItem.info.kind = TreeItemGroup;
    // Kinds other than 0 and 1 leave the group unnamed.
    if (groupKind == 0)
        groupItem.info.name = tr("my device");
    else if (groupKind == 1)
        groupItem.info.name = QString::fromUtf8("人脸客流设备");
    groupItem.info.childCount = std::int16_t(devices.size());
    StoreTreeItem& group = appendItem(m_root, nullptr, std::move(groupItem));
    for (const CameraInfo& device : devices) {
        StoreTreeItem row;
        row.info.kind = TreeItemDevice;
        row.info.node.nodeType = 0;
        row.info.node.name = device.name;
        row.info.node.sourceId = device.deviceId;
        row.info.node.deviceId = device.deviceId;
        row.info.node.isOnline = IsOnlineStatus(device.status);
        appendItem(group.children, &group, std::move(row));
        group.info.deviceCount += 1;
        if (IsOnlineStatus(device.status))
            group.info.onlineCount += 1;
    }
    endResetModel();
    // The group row is always row 0, even when there are no devices.
    emit signalGetDeviceList(index(0, 0));
}

void ModelStore::renameDevice(const QString& deviceId, const QString& newName)
{
    renameDeviceRow(deviceId, newName);
}

void ModelStore::updateOnlineCount(const QString& deviceId, int status)
{
    // An empty tree gives an invalid index, whose null item ends the call.
    const QModelIndex groupIndex = index(0, 0);
    StoreTreeItem* group = itemAt(groupIndex);
    if (!group)
        return;
    int online = 0;
    for (int row = 0; row < group->children.size(); ++row) {
        DEVICE_NODE_INFO& node = group->children[row].info.node;
        // Every row with the id is updated, but dataChanged is emitted only for a row whose state
        // really changed.
        if (node.deviceId == deviceId && node.isOnline != IsOnlineStatus(status)) {
            node.isOnline = IsOnlineStatus(status);
            const QModelIndex deviceIndex = index(row, 0, groupIndex);
            emit dataChanged(deviceIndex, deviceIndex);
        }
        // The online count is recounted over all rows rather than adjusted, so it comes out right
        // whatever it held before.
        online += node.isOnline ? 1 : 0;
    }
    // The group row is redrawn only when its count actually moved.
    if (group->info.onlineCount != online) {
        group->info.onlineCount = online;
        emit dataChanged(groupIndex, groupIndex);
    }
}

void ModelStore::removeChildren(const QModelIndex& parent)
{
    removeChildrenOf(parent);
}

void ModelStore::removeDeviceRow(const QModelIndex& index)
{
    removeDeviceRowAt(index);
}

QModelIndex ModelStore::findDevice(const QString& deviceId) const
{
    return findDeviceIndex(deviceId);
}

void ModelStore::clear()
{
    clearTree();
}

QModelIndex ModelStore::findGroup(const QString& groupId) const
{
    return findGroupIndex(groupId);
}

QVariant ModelStore::data(const QModelIndex& index, int role) const
{
    return toolTipData(index, role);
}
