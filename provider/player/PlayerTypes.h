#pragma once

#include "PlayerRecords.h"

#include <cstdint>
#include <string>

namespace pel {

// What a player needs to find a device's stream; the start is kept as it was for live play.
struct _PlayerInfo {
    std::string deviceId;
    std::string token;
    std::string shareId;
    std::int64_t startTime = 0; // playback start, ms since the epoch
};

struct _DevAuthInfo {
    std::string deviceId;
    std::string token;
    std::string shareId;
    std::string cloudDid;
};

} // namespace pel
