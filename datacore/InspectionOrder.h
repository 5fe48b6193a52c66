#pragma once

#include "devicerecords/CameraInfo.h"

#include <functional>
#include <optional>
#include <vector>

#include <QString>

// Whether the device (by display id) has a package order, none when the
// cloud could not tell; may block on the cloud.
using PackageOrderLookup = std::function<std::optional<bool>(const QString& macId)>;

// Devices in inspection order, and the device the store page opens with.
struct InspectionOrder {
    std::vector<CameraInfo> devices;
    QString currentDeviceId;
    int currentFactoryType = -1;
    // A lookup failed: the devices are in the given order, none put first.
    bool ordersUnknown = false;
};

// SDK devices with a package order first, then the other SDK devices, then
// every other kind, each group in the given order. The first device with an
// order becomes current, or else the first SDK device. Runs one lookup per
// SDK device, so callers may run it off the GUI thread. The first failed
// lookup ends the asking: the devices then keep the given order.
InspectionOrder OrderForInspection(const std::vector<CameraInfo>& devices, const PackageOrderLookup& hasOrder);
