#pragma once

#include "DropDownMenu.h"

// The two-entry drop-down of the integrated platform: the platform itself and
// its information editing.
class WgtZongzhiInfoSetting : public DropDownMenu {
    Q_OBJECT
public:
    explicit WgtZongzhiInfoSetting(QWidget* parent = nullptr);

signals:
    void signalShowZongzhiPlatform();
    void signalShowZongzhiInfoEdit();
};
