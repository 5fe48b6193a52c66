/*
 * Paints through the standard delegate with a copied option that has no focus state and whose
 * highlighted-text colour is the item's own foreground.
 */
#include "NoFocusDelegate.h"

void NoFocusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    plain.palette.setColor(QPalette::HighlightedText, index.data(Qt::ForegroundRole).value<QColor>());
    QStyledItemDelegate::paint(painter, plain, index);
}
