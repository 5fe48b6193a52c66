#pragma once

#include "foundation/MediaTypes.h"

#include <QStyledItemDelegate>

// Paints a list of local-network devices, either as one-line rows (picture,
// name, verified badge) or as rows of up to two cards (the model's picture,
// name and badge). A release on a one-line row, or on a card's picture, asks
// to play that device. The rows carry their items by role: Qt::UserRole for a
// one-line row, kLeftCardRole and kRightCardRole for the cards of a card row,
// which kCardRowRole marks. GUI thread only.
class DelegateLanPlay : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kLeftCardRole = Qt::UserRole + 1;
    static constexpr int kRightCardRole = Qt::UserRole + 2;
    static constexpr int kCardRowRole = Qt::UserRole + 3;
    static constexpr int kRowHeight = 30;
    static constexpr int kCardRowHeight = 104;

    explicit DelegateLanPlay(QObject* parent = nullptr);

    // The picture of card 0 or 1 of a card row.
    static QRect cardPictureRect(const QRect& row, int card);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

signals:
    void signalPlayDevice(LAN_PLAY_ITEM* pItem);

private:
    void paintLine(QPainter* painter, const QStyleOptionViewItem& option, const LAN_PLAY_ITEM& item) const;
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const LAN_PLAY_ITEM& item, int card) const;
};
