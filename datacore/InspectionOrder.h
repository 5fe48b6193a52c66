#pragma once

#include "devicerecords/CameraInfo.h"

#include <functional>
#include <vector>

#include <QString>

// Whether the device (by display id) has a package order; may block on the cloud.
using PackageOrderLookup = std::function<bool(const QString& macId)>;

// Devices in inspection order, and the device the store page opens with.
struct InspectionOrder {
    std::vector<CameraInfo> devices;
    QString currentDeviceId;
    int currentFactoryType = -1;
};

// SDK devices with a package order first, then the other SDK devices, then
// every other kind, each group in the given order. The first device with an
// order becomes current, or else the first SDK device. Runs one lookup per
// SDK device, so callers may run it off the GUI thread.
InspectionOrder OrderForInspection(const std::vector<CameraInfo>& devices, const PackageOrderLookup& hasOrder);
