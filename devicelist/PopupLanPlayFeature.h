#pragma once

#include "PopupMenu.h"

// The menu of a LAN-play device list: "轮巡全部" and a hidden "刷新列表". No
// LAN-play list exists in this client yet, so nothing opens it and its
// entries do nothing. The frame is sized for both entries, the hidden one too.
class PopupLanPlayFeature : public PopupMenu {
    Q_OBJECT
public:
    explicit PopupLanPlayFeature(QWidget* parent = nullptr);

signals:
    void signalClose();
    void signalNoVerifyDevice();
};
