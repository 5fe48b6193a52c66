#pragma once

#include "provider/logbase/CSingleton.h"

// The main window's state that other windows read when they act. GUI thread only.
class VmsCtrlStatus : public Base::CSingleton<VmsCtrlStatus> {
public:
    // The current home-menu id: 0 live, 1 playback, 2 alarm messages, 3 more
    // apps, 4 the user button; the main window's web pages are 5 and 6.
    int homeMenuId = 0;
    bool loggedIn = false;

private:
    friend class Base::CSingleton<VmsCtrlStatus>;
    VmsCtrlStatus() = default;
};
