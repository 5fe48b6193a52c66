#pragma once

#include "ReloadMenu.h"

// The menu of the inspection list's top rows: "重新加载" fetches the device
// lists again. The fetch runs off the GUI thread; the entry stays disabled
// from the click until the inspection tree has been rebuilt.
class PopupInspectionFeature : public ReloadMenu {
    Q_OBJECT
public:
    explicit PopupInspectionFeature(QWidget* parent = nullptr);

private:
    void reload();
};
