/*
 * Sizes and paints the cells of one time-picker column. A cell whose top lies between the view's
 * middle and a third of the picker's width above it is drawn as the highlighted band.
 */
#include "QScrollTimeDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

QScrollTimeDelegate::~QScrollTimeDelegate() = default;

QSize QScrollTimeDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Row 1 is 17 pixels and the rest 35, so the three blank rows above the values total 87.
    return QSize(0, index.row() == 1 ? 17 : 35);
}

void QScrollTimeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    painter->save();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    painter->setFont(font);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int mid = view ? view->height() / 2 : 0;
    const auto* picker = qobject_cast<const QWidget*>(parent());
    const int third = picker ? picker->width() / 3 : 0;
    const QRect& cell = option.rect;
    // With the picker 120 wide, third is 40; in a 192-high view mid is 96. Cells whose top is from
    // 56 to 96 are highlighted, which includes the band row at 87.
    if (cell.top() <= mid && cell.top() + third >= mid) {
        painter->fillRect(cell, QColor(60, 189, 255));
        painter->setPen(Qt::white);
        painter->drawText(cell, Qt::AlignCenter, text);
        if (objectName() != QLatin1String("secDelegate"))
            painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(":"));
    } else {
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(cell, QColor(214, 238, 248));
        painter->drawText(cell, Qt::AlignCenter, text);
    }
    painter->restore();
}
