/*
 * Puts the devices with factoryType 0 first, those hasOrder reports as having an order ahead of
 * those without, then every other device, each group keeping its input order. The first device of
 * the leading group becomes current. If hasOrder cannot tell for any factoryType 0 device, the
 * whole list is returned as given with ordersUnknown set. For example [X type 2, A without order,
 * B with order] becomes [B, A, X] with B current.
 */
#include "InspectionOrder.h"

#include <algorithm>

namespace {

// Without knowing the orders nothing is put first: the list stays as given.
InspectionOrder givenOrder(const std::vector<CameraInfo>& devices)
{
    InspectionOrder result;
    result.devices = devices;
    result.ordersUnknown = true;
    // Even in this case the first factoryType 0 device is made current; with none, the current
    // fields keep their defaults.
    const auto sdk = std::find_if(
        devices.begin(), devices.end(), [](const CameraInfo& device) { return device.factoryType == 0; });
    if (sdk != devices.end()) {
        result.currentDeviceId = sdk->displayId;
        result.currentFactoryType = sdk->factoryType;
    }
    return result;
}

} // namespace

InspectionOrder OrderForInspection(const std::vector<CameraInfo>& devices, const PackageOrderLookup& hasOrder)
{
    InspectionOrder result;
    std::vector<CameraInfo> ordered;
    std::vector<CameraInfo> unordered;
    std::vector<CameraInfo> others;
    for (const CameraInfo& device : devices) {
        if (device.factoryType != 0) {
            others.push_back(device);
            continue;
        }
        // Without a lookup every such device counts as having no order, so the given-order
        // fallback is never taken.
        const std::optional<bool> known = hasOrder ? hasOrder(device.displayId) : std::optional<bool>(false);
        if (!known)
            return givenOrder(devices);
        if (*known)
            ordered.push_back(device);
        else
            unordered.push_back(device);
    }
    // With no factoryType 0 device the current fields keep their defaults, even when others is not
    // empty.
    if (!ordered.empty()) {
        result.currentDeviceId = ordered.front().displayId;
        result.currentFactoryType = ordered.front().factoryType;
    } else if (!unordered.empty()) {
        result.currentDeviceId = unordered.front().displayId;
        result.currentFactoryType = unordered.front().factoryType;
    }
    result.devices = std::move(ordered);
    result.devices.insert(result.devices.end(), unordered.begin(), unordered.end());
    result.devices.insert(result.devices.end(), others.begin(), others.end());
    return result;
}
