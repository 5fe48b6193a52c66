#pragma once

#include "StoreTreeDelegateBase.h"

// A plainer delegate for an organisation tree: it paints only the top-level
// store rows itself (arrow and name) and leaves other rows to the default
// painting; a single click reports the row and opens or fills an expandable
// one, a double click reports the row. No window uses it yet.
class ZROrgDelegateStore : public StoreTreeDelegateBase {
    Q_OBJECT
public:
    explicit ZROrgDelegateStore(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void signal_didClickedNode(QModelIndex index);

protected:
    void singleClicked(const QModelIndex& index, const StoreTreeItem* item) override;
    void doubleClicked(const QModelIndex& index, const StoreTreeItem* item) override;
};
