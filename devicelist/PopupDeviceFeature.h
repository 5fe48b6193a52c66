#pragma once

#include "PopupMenu.h"

#include <QModelIndex>

#include <string>

class QPushButton;

// The menu of a device row of the store tree: "设置" opens the device's
// settings window. The page hands it the row with setIndex before showing it.
class PopupDeviceFeature : public PopupMenu {
    Q_OBJECT
public:
    explicit PopupDeviceFeature(QWidget* parent = nullptr);

    // Keeps the row's device id, then grows the menu to its size.
    void setIndex(const QModelIndex& index);
    // The size the menu grows to.
    QSize menuSize() const;

public slots:
    void SwitchDevMenu();
    void slotShowSettingDev();

private:
    void adjustMenuSize();

    QPushButton* m_settingEntry;
    std::string m_deviceId;
};
