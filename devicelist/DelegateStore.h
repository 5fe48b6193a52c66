#pragma once

#include "StoreTreeDelegateBase.h"

// Paints the rows of the organisation page's store tree and turns clicks on
// them into signals: a store or group row shows its arrow, name and a count
// of online over all devices; a device row its status picture, its name
// (blue while it plays in the grid) and a badge when it was shared to the
// user. A double click on a device row is how the user starts it.
class DelegateStore : public StoreTreeDelegateBase {
    Q_OBJECT
public:
    explicit DelegateStore(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The picture of a device by its factory type and status; devices of
    // device type 1 and 2 have pictures of their own.
    static const QPixmap& devicePicture(const StorePictures& pictures, int factoryType, int status, int deviceType);

signals:
    // After every single click, and first on every double click.
    void signalSelectThis(QModelIndex index);
    // A single click on a group row whose devices are not loaded.
    void signalGetDeviceList(QModelIndex index);
    void signalDeviceNodeDoubleCllick(QModelIndex index);

protected:
    void singleClicked(const QModelIndex& index, const StoreTreeItem* item) override;
    void doubleClicked(const QModelIndex& index, const StoreTreeItem* item) override;

private:
    void paintNode(QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x) const;
    void paintDevice(QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x) const;
};
