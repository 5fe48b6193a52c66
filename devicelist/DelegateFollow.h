#pragma once

#include <QStyledItemDelegate>

// Paints the follow tree: group rows with their arrow and name, device rows
// with their name, a group in card mode giving its devices tall rows. A
// release on a group's name opens or closes it, on its mode switch asks to
// show the group's devices the other way (list or cards), on a device asks to
// play it; a right press on a device row asks for its menu. GUI thread only.
class DelegateFollow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kCardRowHeight = 143;
    // The menu's top lies this far above the pointer.
    static constexpr int kMenuLift = 22;

    explicit DelegateFollow(QObject* parent = nullptr);

    // The list-or-cards switch of a group row.
    QRect modeArea(const QRect& row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

signals:
    void signalExpand(QModelIndex index);
    void signalGetChildren(QModelIndex index);
    void signalPlayDevice(QModelIndex index);
    void signalMore(QModelIndex index, QPoint point);
    void signalChangeViewMode(QModelIndex index);
    void signalShowRightBtnMune(QModelIndex index, int nTop);

private:
    int pageWidth() const;
    QRect nameArea(const QStyleOptionViewItem& option, int level) const;
    QRect cardPictureArea(const QRect& row) const;
};
