#pragma once

#include <QModelIndex>
#include <QWidget>

#include <memory>

class DelegateStore;
class PopupDeviceFeature;
class PopupDeviceListFeature;
class PopupGroupFeature;
class PopupStoreFeature;
class QTreeView;
class WgtSelectOrganizationPrivate;
template <typename T> class WgtPopup;

// The "我的设备" page of the device panel: the user's devices as a tree of
// stores, groups and devices over the data core's store model. Its delegate
// paints the rows and reads the clicks; the page expands and collapses
// nodes, opens the menu of the row kind under the pointer on a right press,
// and passes a double click on a device row up toward the main window.
// GUI thread only.
class WgtSelectOrganization : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowWidth = 5;

    explicit WgtSelectOrganization(QWidget* parent = nullptr);
    ~WgtSelectOrganization() override;

    QTreeView* treeView() const;

signals:
    void signalDeviceNodeDoubleCllick(QModelIndex aIndex);
    void signalStoreNodeDoubleClick(QModelIndex aIndex);

public slots:
    // Collapses an expanded node, expands any other.
    void slotExpand(QModelIndex aIndex);
    // Lays the waiting spinner over the middle of the page, or takes it away.
    void slotStartLoading();
    void slotStopLoading();

public: // for tests
    DelegateStore* delegate() const;
    WgtPopup<PopupDeviceFeature>* deviceMenu() const;
    WgtPopup<PopupDeviceListFeature>* groupListMenu() const;
    WgtPopup<PopupStoreFeature>* storeMenu() const;
    WgtPopup<PopupGroupFeature>* groupMenu() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void getChildren(const QModelIndex& index);
    void showMenu(const QModelIndex& index, const QPoint& point);

    const std::unique_ptr<WgtSelectOrganizationPrivate> d;
};
