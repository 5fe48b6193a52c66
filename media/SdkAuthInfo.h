#pragma once

#include "provider/player/PlayerTypes.h"

#include <QString>

// The authentication record of the player library's timeline services for an
// SDK device: its cached share and cloud ids with the user's SDK token.
pel::_DevAuthInfo SdkAuthInfo(const QString& deviceId);
