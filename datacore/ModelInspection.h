#pragma once

#include "InspectionOrder.h"
#include "ModelTree.h"
#include "TreeItemRecords.h"

#include <tuple>

// The inspection side list: the device group and two fixed entry rows.
class ModelInspection : public ModelTree<InspectionTreeItem> {
    Q_OBJECT
public:
    static constexpr int kNameLength = 15;

    explicit ModelInspection(QObject* parent = nullptr);

    // Without a lookup every device counts as one without a package order.
    void setPackageOrderLookup(PackageOrderLookup lookup);
    PackageOrderLookup packageOrderLookup() const { return m_hasOrder; }

    // Orders the devices (one lookup per SDK device) and replaces the tree.
    void rebuild(const QModelIndex& parent, const std::vector<CameraInfo>& devices, int groupKind);
    // Replaces the tree with devices already in inspection order; tells when
    // the orders were not known.
    void rebuild(const InspectionOrder& order, int groupKind);

    void renameDevice(const QString& deviceId, const QString& newName);
    void setDeviceOnline(const QString& deviceId, bool online);
    void removeChildren(const QModelIndex& parent);
    void removeDeviceRow(const QModelIndex& index);
    // No rows and no current device.
    void clear();
    QModelIndex findGroup(const QString& groupId) const;
    // Display id and factory type of the device the store page opens with.
    std::tuple<QString, int> currentInspectionDevice() const;

    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void signalGetDeviceList(QModelIndex parent);
    // The cloud could not say which devices have a package order: they are listed as given.
    void signalOrdersUnknown();

private:
    PackageOrderLookup m_hasOrder;
    QString currentDeviceId;
    int currentFactoryType = -1;
};
