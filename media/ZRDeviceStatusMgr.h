#pragma once

#include "DeviceStatusMgrBase.h"
#include "provider/logbase/CSingleton.h"

// Play registry of the second platform's devices.
class ZRDeviceStatusMgr : public DeviceStatusMgrBase, public Base::CSingleton<ZRDeviceStatusMgr> {
private:
    friend class Base::CSingleton<ZRDeviceStatusMgr>;
    ZRDeviceStatusMgr() = default;
};
