#pragma once

#include "ModelTree.h"
#include "TreeItemRecords.h"

// The followed devices. Nothing fills it in this client; it stays empty
// unless a default group is added.
class ModelFollow : public ModelTree<FollowTreeItem> {
    Q_OBJECT
public:
    explicit ModelFollow(QObject* parent = nullptr);

    // Renames matching rows among the children of row 0's first child.
    void renameDevice(const QString& deviceId, const QString& newName);
    // Under a valid parent: replaces its children with the default group;
    // otherwise the whole tree becomes that one row.
    void addDefaultGroup(const QModelIndex& parent);
    void removeChildren(const QModelIndex& parent);
    void toggleExpanded(const QModelIndex& index);
    // The group id of row 0's first child, or empty.
    QString firstGroupId() const;

signals:
    void signalResetModel();

private:
    void slotResetModel();
};
