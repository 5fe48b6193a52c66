#pragma once

#include "DeviceStatusMgrBase.h"
#include "provider/logbase/CSingleton.h"

// Play registry of the SDK's devices.
class KVDeviceStatusMgr : public DeviceStatusMgrBase, public Base::CSingleton<KVDeviceStatusMgr> {
private:
    friend class Base::CSingleton<KVDeviceStatusMgr>;
    KVDeviceStatusMgr() = default;
};
