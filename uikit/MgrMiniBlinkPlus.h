#pragma once

#include "MgrMiniBlink.h"

// The page manager the main window keeps over itself: a web window of its own
// at the window's geometry, without a taskbar button, hidden until a page
// loads. GUI thread only.
class MgrMiniBlinkPlus : public MgrMiniBlink {
    Q_OBJECT
public:
    explicit MgrMiniBlinkPlus(QObject* parent);
};
