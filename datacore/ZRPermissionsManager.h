#pragma once

#include "provider/logbase/CSingleton.h"

#include <QObject>

// The second platform's permission values for this account. Nothing in the
// client grants them yet, so every one stays at its starting value.
class ZRPermissionsManager : public QObject, public Base::CSingleton<ZRPermissionsManager> {
public:
    // 1 lets a recording be downloaded in stretches of hours rather than minutes.
    int longClipPermission = 0;

private:
    friend class Base::CSingleton<ZRPermissionsManager>;
    ZRPermissionsManager() = default;
};
