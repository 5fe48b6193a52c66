/*
 * Builds the inspection side list from device records. OrderForInspection sorts the records and
 * picks the device the store page opens with. Then rebuild lays out one device group and two fixed
 * rows. The current device is held in fields apart from the tree, which later row edits do not
 * touch; clear drops both. Device rows are edited in place through the ModelTree helpers.
 */
#include "ModelInspection.h"

namespace {

// The first characters of a name, never splitting a surrogate pair.
QString leftCharacters(const QString& text, int count)
{
    QString cut = text.left(count);
    // With a count of 15, a name whose 15th code unit begins a surrogate pair keeps only 14, so no
    // half character is shown.
    if (cut.size() < text.size() && !cut.isEmpty() && cut.at(cut.size() - 1).isHighSurrogate())
        cut.chop(1);
    return cut;
}

InspectionTreeItem groupRow(const QString& name, int childCount)
{
    InspectionTreeItem item;
    item.info.kind = TreeItemGroup;
    item.info.name = name;
    item.info.childCount = std::int16_t(childCount);
    return item;
}

} // namespace

ModelInspection::ModelInspection(QObject* parent)
    : ModelTree(parent)
{
}

void ModelInspection::setPackageOrderLookup(PackageOrderLookup lookup)
{
    m_hasOrder = std::move(lookup);
}

void ModelInspection::rebuild(const QModelIndex&, const std::vector<CameraInfo>& devices, int groupKind)
{
    // The parent index is not used; the lookup set by setPackageOrderLookup runs here, on the
    // calling thread.
    rebuild(OrderForInspection(devices, m_hasOrder), groupKind);
}

void ModelInspection::rebuild(const InspectionOrder& order, int groupKind)
{
    currentDeviceId = order.currentDeviceId;
    currentFactoryType = order.currentFactoryType;

    beginResetModel();
    m_root.clear();
    // Only group kind 0 gets a named device group; any other kind leaves its name empty.
    const QString deviceGroupName = groupKind == 0 ? QString::fromUtf8("我的设备") : QString();
    // The reference stays valid while the two fixed rows are appended after it, because each list
    // item is its own heap object.
    InspectionTreeItem& group = appendItem(m_root, nullptr, groupRow(deviceGroupName, int(order.devices.size())));
    appendItem(m_root, nullptr, groupRow(QString::fromUtf8("告警查询"), 0));
    appendItem(m_root, nullptr, groupRow(QString::fromUtf8("套餐订购"), 0));
    for (const CameraInfo& device : order.devices) {
        InspectionTreeItem row;
        row.info.kind = TreeItemDevice;
        INSPECTION_NODE_INFO& node = row.info.node;
        node.nodeType = 0;
        // Names are cut to kNameLength characters here, while renameDevice later writes the full
        // new name.
        node.name = leftCharacters(device.name, kNameLength);
        node.sourceId = device.deviceId;
        node.deviceId = device.deviceId;
        node.isOnline = IsOnlineStatus(device.status);
        node.factoryType = device.factoryType;
        // macId takes the display id, which is the id that package-order lookups use.
        node.macId = device.displayId;
        appendItem(group.children, &group, std::move(row));
        group.info.deviceCount += 1;
        if (node.isOnline)
            group.info.onlineCount += 1;
    }
    endResetModel();
    // Emitted after the reset, so listeners see the tree already built in the given order.
    if (order.ordersUnknown)
        emit signalOrdersUnknown();
}

void ModelInspection::renameDevice(const QString& deviceId, const QString& newName)
{
    renameDeviceRow(deviceId, newName);
}

void ModelInspection::setDeviceOnline(const QString& deviceId, bool online)
{
    // The group's counts stay as the last rebuild made them.
    const QModelIndex found = findDeviceIndex(deviceId);
    if (!found.isValid())
        return;
    itemAt(found)->info.node.isOnline = online;
    emit dataChanged(found, found);
}

void ModelInspection::removeChildren(const QModelIndex& parent)
{
    removeChildrenOf(parent);
}

void ModelInspection::removeDeviceRow(const QModelIndex& index)
{
    removeDeviceRowAt(index);
}

void ModelInspection::clear()
{
    currentDeviceId.clear();
    currentFactoryType = -1;
    clearTree();
}

QModelIndex ModelInspection::findGroup(const QString& groupId) const
{
    return findGroupIndex(groupId);
}

std::tuple<QString, int> ModelInspection::currentInspectionDevice() const
{
    return { currentDeviceId, currentFactoryType };
}

QVariant ModelInspection::data(const QModelIndex& index, int role) const
{
    return toolTipData(index, role);
}
