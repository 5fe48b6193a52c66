#pragma once

#include <QRect>
#include <QStyledItemDelegate>

#include <set>

// Paints the browsing history as a grid of cards, as many per row as the
// list's rows are wide: the device's picture with its name below, a play badge over
// the picture under the pointer. Releasing the button on a picture asks to
// play that device. A missing picture is asked for once per device: a
// capture that yields nothing must not start another one at every repaint.
// GUI thread only.
class DelegateHistory : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardPitch = 98;
    static constexpr int kMinCardPitch = 84;
    static constexpr int kRowHeight = 101;
    static constexpr int kSpacerHeight = 5;
    static constexpr int kTipIntervalMs = 200;

    explicit DelegateHistory(QObject* parent = nullptr);

    // Cards per row on a page of that width, and the distance between their left edges.
    static int columnCount(int pageWidth);
    static int cardPitch(int pageWidth);
    static QRect pictureRect(int pageWidth, int card, int rowTop);
    static QRect labelRect(int pageWidth, int card, int rowTop);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

signals:
    void signalPlayDevice(QString aDeviceId);

private:
    void paintPicture(QPainter* painter, const QRect& area, const QString& deviceId) const;
    void requestPicture(const QString& deviceId) const;

    qint64 m_lastTipMs;
    mutable std::set<QString> m_requested;
};
