#pragma once

#include "GroupPlayMenu.h"

// The menu of a group row of the store tree: "播放该分组" plays the group's
// devices; "刷新" only closes the menu.
class PopupGroupFeature : public GroupPlayMenu {
    Q_OBJECT
public:
    explicit PopupGroupFeature(QWidget* parent = nullptr);

public slots:
    void slotPlayAllDevice();

protected:
    std::vector<QString> playableDevices(const QModelIndex& row) const override;
};
