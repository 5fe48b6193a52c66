#pragma once

#include "CSingleton.h"
#include "DeviceStatusMgrBase.h"

// Play registry of the second platform's devices.
class ZRDeviceStatusMgr : public DeviceStatusMgrBase, public Base::CSingleton<ZRDeviceStatusMgr> {
private:
    friend class Base::CSingleton<ZRDeviceStatusMgr>;
    ZRDeviceStatusMgr() = default;
};
