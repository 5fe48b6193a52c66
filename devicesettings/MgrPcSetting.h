#pragma once

#include "foundation/ManagerBase.h"
#include "provider/logbase/CSingleton.h"

// The device-settings manager, running on its own thread.
class MgrPcSetting : public ManagerBase, public Base::CSingleton<MgrPcSetting> {
    Q_OBJECT
public:
    // Start-up hook after a login; nothing needs doing yet.
    void init();

private:
    friend class Base::CSingleton<MgrPcSetting>;
    MgrPcSetting() = default;
};
