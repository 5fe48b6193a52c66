#pragma once

#include "GroupPlayMenu.h"

// The menu of a group row of the follow tree: "播放该分组" plays the group's
// devices and switches to the live page.
class PopupFollowFeature : public GroupPlayMenu {
    Q_OBJECT
public:
    explicit PopupFollowFeature(QWidget* parent = nullptr);

public slots:
    void slotPlayGroup();

protected:
    std::vector<QString> playableDevices(const QModelIndex& row) const override;
    void afterPlay() override;
};
