#include "InspectionOrder.h"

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
        if (hasOrder && hasOrder(device.displayId))
            ordered.push_back(device);
        else
            unordered.push_back(device);
    }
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
