#pragma once

#include <QItemDelegate>

// Paints one cell of a time-picker column: the cell in the column's middle
// as the blue band (with ":" after hours and minutes), a hovered cell light blue.
class QScrollTimeDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    ~QScrollTimeDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Row 1 is a half row, so that the first value's row meets the band.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
