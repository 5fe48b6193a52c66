/*
 * Tree delegate that paints group-kind rows itself, with a background for selection and hover, an
 * arrow, and the name beside the device count, and hands every other row to Qt's default painting.
 * Clicks arrive through the base class's singleClicked and doubleClicked hooks and leave as
 * signals.
 */
#include "ZROrgDelegateStore.h"

#include "datacore/TreeItemRecords.h"

#include <QPainter>

namespace {

// Indent in pixels from the row's left edge at which the arrow is drawn.
constexpr int kStartX = 24;

} // namespace

ZROrgDelegateStore::ZROrgDelegateStore(QObject* parent)
    : StoreTreeDelegateBase(19, parent)
{
}

void ZROrgDelegateStore::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const StoreTreeItem* item = itemOf(index);
    if (!item || item->info.kind != TreeItemGroup) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    const QRect& row = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(row, QColor(QStringLiteral("#F3F6F9")));
    // Hover is filled after selection, so a selected row under the pointer shows the hover colour.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row, QColor(QStringLiteral("#F5F5F8")));
    // The device count's width in the row font goes to drawNodeName, together with what drawArrow
    // returns, so the arrow is laid out first.
    const int countWidth = QFontMetrics(rowFont()).horizontalAdvance(QString::number(item->info.deviceCount));
    drawNodeName(painter, option, *item, drawArrow(painter, option, *item, row.left() + kStartX), countWidth);
    painter->restore();
}

void ZROrgDelegateStore::singleClicked(const QModelIndex& index, const StoreTreeItem* item)
{
    if (!item)
        return;
    emit signal_didClickedNode(index);
    // A row with no children only reports the click; one whose children are not loaded asks for
    // them, and a loaded one is expanded.
    if (item->info.childCount == 0)
        return;
    if (item->children.isEmpty())
        emit signalGetChildren(index);
    else
        emit signalExpand(index);
}

void ZROrgDelegateStore::doubleClicked(const QModelIndex& index, const StoreTreeItem*)
{
    emit signalStoreNodeDoubleClick(index);
}
