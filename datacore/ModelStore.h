#pragma once

#include "ModelTree.h"
#include "TreeItemRecords.h"
#include "devicerecords/CameraInfo.h"

#include <vector>

// The user's devices under one group row.
class ModelStore : public ModelTree<StoreTreeItem> {
    Q_OBJECT
public:
    explicit ModelStore(QObject* parent = nullptr);

    // Replaces the tree: one group row (kind 0 "my device", 1 the face and
    // passenger-flow group) holding a row per record, in the given order.
    void AppendItems(const QModelIndex& parent, const std::vector<CameraInfo>& devices, int groupKind);
    void renameDevice(const QString& deviceId, const QString& newName);
    // The device's status changed; its row and the group's online count follow.
    void updateOnlineCount(const QString& deviceId, int status);
    void removeChildren(const QModelIndex& parent);
    void removeDeviceRow(const QModelIndex& index);
    QModelIndex findDevice(const QString& deviceId) const;
    void clear();
    QModelIndex findGroup(const QString& groupId) const;

    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void signalGetDeviceList(QModelIndex parent);
};
