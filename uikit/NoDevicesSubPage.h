#pragma once

#include <QWidget>

// The alarm-video page before a device is chosen.
class NoDevicesSubPage : public QWidget {
    Q_OBJECT
public:
    explicit NoDevicesSubPage(QWidget* parent = nullptr);
    ~NoDevicesSubPage() override;
};
