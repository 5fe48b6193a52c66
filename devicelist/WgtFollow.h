#pragma once

#include <QModelIndex>
#include <QWidget>

class DelegateFollow;
class PopupFollowFeature;
class QPushButton;
class QTreeView;
class WgtFollowMune;
template <typename T> class WgtPopup;

// The follow page of the device panel: the followed devices over the data
// core's follow model and "+ 创建分组", which asks the main window for the
// add-group window. A device released on starts in the grid's current
// window; a right press on it opens the follow menu beside the page; a
// group's mode switch shows its devices as cards or as a list. The
// panel shows no tab for this page. GUI thread only.
class WgtFollow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowWidth = 5;

    explicit WgtFollow(QWidget* parent = nullptr);

    QTreeView* treeView() const { return m_tree; }
    DelegateFollow* delegate() const { return m_delegate; }
    WgtPopup<WgtFollowMune>* followMenu() const { return m_followMenu; }

signals:
    void signalShowAddGroup();

public slots:
    void slotAddGroup();

private:
    void toggle(const QModelIndex& index);
    void playDevice(const QModelIndex& index);
    // Cards in place of the list of a group's devices, or back.
    void switchViewMode(const QModelIndex& index);
    void showFollowMenu(const QModelIndex& index, int nTop);

    QPushButton* m_addGroup;
    QTreeView* m_tree;
    DelegateFollow* m_delegate;
    // Built ready for group rows; nothing on this page opens it yet.
    WgtPopup<PopupFollowFeature>* m_groupMenu;
    WgtPopup<WgtFollowMune>* m_followMenu;
};
