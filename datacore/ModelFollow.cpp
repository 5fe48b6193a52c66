/*
 * Keeps the followed-devices tree. The root can be reset to a single default group, and rows are
 * found by fixed position under row 0's first child. Renames and expand toggles change items in
 * place and announce them with dataChanged or layout signals. Resets and removals go through the
 * ModelTree helpers.
 */
#include "ModelFollow.h"

namespace {

FollowTreeItem defaultGroup()
{
    FollowTreeItem item;
    item.info.name = ModelFollow::tr("Default group");
    item.info.groupId = QStringLiteral("-1");
    item.info.expanded = 1;
    item.info.state = 1;
    return item;
}

} // namespace

ModelFollow::ModelFollow(QObject* parent)
    : ModelTree(parent)
{
    // Lets a reset be requested by signal; with Qt's automatic connection, a signal emitted on
    // another thread runs the slot on the model's thread.
    connect(this, &ModelFollow::signalResetModel, this, &ModelFollow::slotResetModel);
}

void ModelFollow::renameDevice(const QString& deviceId, const QString& newName)
{
    if (m_root.isEmpty() || m_root[0].children.isEmpty())
        return;
    // Only the first group under row 0 is searched, and every row matching the id is renamed, not
    // just the first.
    const QModelIndex groupIndex = index(0, 0, index(0, 0));
    FollowTreeItem& group = m_root[0].children[0];
    for (int row = 0; row < group.children.size(); ++row) {
        if (group.children[row].info.deviceId != deviceId)
            continue;
        group.children[row].info.name = newName;
        const QModelIndex changed = index(row, 0, groupIndex);
        emit dataChanged(changed, changed);
    }
}

void ModelFollow::addDefaultGroup(const QModelIndex& parent)
{
    FollowTreeItem* parentItem = parent.isValid() ? itemAt(parent) : nullptr;
    if (!parentItem) {
        beginResetModel();
        m_root.clear();
        appendItem(m_root, nullptr, defaultGroup());
        endResetModel();
        return;
    }
    // The old children are removed first, so the default group always lands at row 0 and its row
    // field matches its position.
    removeChildrenOf(parent);
    beginInsertRows(parent, 0, 0);
    appendItem(parentItem->children, parentItem, defaultGroup());
    endInsertRows();
}

void ModelFollow::removeChildren(const QModelIndex& parent)
{
    removeChildrenOf(parent);
}

void ModelFollow::toggleExpanded(const QModelIndex& index)
{
    FollowTreeItem* item = index.isValid() ? itemAt(index) : nullptr;
    if (!item)
        return;
    item->info.expanded = item->info.expanded ? 0 : 1;
    // The layout signals go out only when there are children for the views to lay out again.
    if (!item->children.isEmpty()) {
        const QList<QPersistentModelIndex> parents { QPersistentModelIndex(index) };
        emit layoutAboutToBeChanged(parents);
        emit layoutChanged(parents);
    }
    emit dataChanged(index, index);
}

QString ModelFollow::firstGroupId() const
{
    if (m_root.isEmpty() || m_root[0].children.isEmpty())
        return {};
    return m_root[0].children[0].info.groupId;
}

void ModelFollow::slotResetModel()
{
    clearTree();
}
