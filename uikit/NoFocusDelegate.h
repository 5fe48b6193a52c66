#pragma once

#include <QStyledItemDelegate>

// Paints items without the focus frame, and a selected item's text in the
// item's own foreground colour instead of the palette's highlighted text.
class NoFocusDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
