#pragma once

#include "ReloadMenu.h"

// The menu of a group row of the store tree. Reloading one group's device
// list is not offered by the cloud: its entry only notes the click.
class PopupDeviceListFeature : public ReloadMenu {
    Q_OBJECT
public:
    explicit PopupDeviceListFeature(QWidget* parent = nullptr);
};
