#pragma once

#include <QAbstractListModel>

// The values of one column of the time picker, 00 to count−1, between three
// blank rows above and two below, so that the first and the last value can
// stand in the picker's centre band.
class QTimeModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kTopBlankRows = 3;
    static constexpr int kBottomBlankRows = 2;

    explicit QTimeModel(int valueCount, QObject* parent = nullptr);
    ~QTimeModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool isValueRow(int row) const { return row >= kTopBlankRows && row < kTopBlankRows + m_valueCount; }

    int m_valueCount;
};

class QHourModel : public QTimeModel {
public:
    explicit QHourModel(QObject* parent = nullptr)
        : QTimeModel(24, parent)
    {
    }
};

class QMinuteModel : public QTimeModel {
public:
    explicit QMinuteModel(QObject* parent = nullptr)
        : QTimeModel(60, parent)
    {
    }
};

class QSecondModel : public QTimeModel {
public:
    explicit QSecondModel(QObject* parent = nullptr)
        : QTimeModel(60, parent)
    {
    }
};
