/*
 * Serves one column's rows: blank padding rows with no text and no item flags, and value rows
 * numbered from zero.
 */
#include "QTimeModel.h"

QTimeModel::QTimeModel(int valueCount, QObject* parent)
    : QAbstractListModel(parent)
    , m_valueCount(valueCount)
{
}

QTimeModel::~QTimeModel() = default;

int QTimeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_valueCount + kTopBlankRows + kBottomBlankRows;
}

QVariant QTimeModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::DisplayRole && isValueRow(index.row()))
        return QStringLiteral("%1").arg(index.row() - kTopBlankRows, 2, 10, QLatin1Char('0'));
    return QVariant();
}

Qt::ItemFlags QTimeModel::flags(const QModelIndex& index) const
{
    return isValueRow(index.row()) ? QAbstractListModel::flags(index) : Qt::NoItemFlags;
}
