#pragma once

#include "StorePictures.h"
#include "datacore/TreeItemRecords.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QMouseEvent;
class QTimer;

// What the store trees' delegates share. They tell a single click from a
// double click: a left press arms a 300 ms timer, a double click stops it,
// and only a timer that runs out makes the press a single click, on the row
// pressed last (a row that a model rebuild took away meanwhile does nothing).
// A right press asks for the row's menu; over a node's arrow the pointer is
// a pointing hand. Tool tips show names as plain text. GUI thread only.
class StoreTreeDelegateBase : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kClickMs = 300;
    static constexpr int kRowHeight = 30;

    ~StoreTreeDelegateBase() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    void setPictures(const StorePictures& pictures) { m_pictures = pictures; }

signals:
    void signalExpand(QModelIndex index);
    void signalGetChildren(QModelIndex index);
    void signalStoreNodeDoubleClick(QModelIndex index);
    // A right press; point is where, in the view's viewport.
    void signalMore(QModelIndex index, QPoint point);

public: // for tests
    QTimer* clickTimer() const { return m_clickTimer; }

protected:
    // arrowAreaLeft: where a node's arrow area starts, right of the row's indent.
    StoreTreeDelegateBase(int arrowAreaLeft, QObject* parent);

    virtual void singleClicked(const QModelIndex& index, const StoreTreeItem* item) = 0;
    virtual void doubleClicked(const QModelIndex& index, const StoreTreeItem* item) = 0;

    static StoreTreeItem* itemOf(const QModelIndex& index);
    static QFont rowFont();
    const StorePictures& pictures() const { return m_pictures; }
    // The y of the middle of the row's pictures.
    static int pictureMiddle(const QRect& row);
    static void drawPicture(QPainter* painter, int x, int middle, const QPixmap& picture);
    // Text at x, as wide as it is and as high as the row, vertically centred.
    static void drawText(QPainter* painter, int x, const QRect& row, const QString& text);
    // Indents x by the row's level and draws the arrow of an expandable row there.
    int drawArrow(QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x) const;
    // The name of a store or group row after its arrow at x; reserved is what
    // the row keeps right of the name. Answers x after the name.
    int drawNodeName(
        QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x, int reserved) const;

private slots:
    void slotSingleClicked();

private:
    void hover(const QMouseEvent* event, const QStyleOptionViewItem& option, const StoreTreeItem* item) const;

    const int m_arrowAreaLeft;
    QTimer* m_clickTimer;
    QPersistentModelIndex m_pressedIndex;
    StorePictures m_pictures;
};
