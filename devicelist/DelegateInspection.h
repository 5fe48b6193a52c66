#pragma once

#include "StorePictures.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

// Paints the video-inspection tree: the three top rows by name with their
// arrow, devices by name, blue while the device is the one being inspected,
// with a badge for a shared device and one for a device the inspection does
// not serve. Unlike the store tree a left press acts at once; a double click
// on a device marks it as the inspected one. GUI thread only.
class DelegateInspection : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 30;

    explicit DelegateInspection(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

signals:
    void signalSelectThis(QModelIndex index);
    void signalExpand(QModelIndex index);
    void signalGetChildren(QModelIndex index);
    void signalGetDeviceList(QModelIndex index);
    void signalDeviceNodeInspcDblClick(QModelIndex index);
    void signalNodeInspcDblClick(QModelIndex index);
    // A right press; point is where, in the view's viewport.
    void signalMore(QModelIndex index, QPoint point);
    void signalMouseRelease(QModelIndex index);

private:
    void pressed(const QModelIndex& index);
    void doubleClicked(const QModelIndex& index);

    StorePictures m_pictures;
    QPersistentModelIndex m_pressedIndex;
};
