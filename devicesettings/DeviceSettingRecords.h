#pragma once

#include <QMetaType>
#include <QString>

#include <list>
#include <memory>

// The details of a camera as the settings manager hands them over; the
// manager makes it empty, so the fields carry no fixed meaning yet.
struct CAMERA_DETAIL {
    QString text1;
    QString text2;
    QString text3;
    QString text4;
    QString text5;
};

// One network of a Wi-Fi scan; the settings manager's signal names it, nothing fills it yet.
struct WIFI_NETWORK_ITEM {
    QString ssid;
};

namespace vn {

// The current settings of a device as the settings pages need them; nothing fills it yet.
struct DEVICE_CURRENT_SETTING_NEEDED {
    QString deviceId;
};

} // namespace vn

Q_DECLARE_METATYPE(std::shared_ptr<CAMERA_DETAIL>)
Q_DECLARE_METATYPE(std::shared_ptr<vn::DEVICE_CURRENT_SETTING_NEEDED>)
Q_DECLARE_METATYPE(std::shared_ptr<std::list<WIFI_NETWORK_ITEM>>)
