#pragma once

#include <cstdint>

// Value types shared with the provider's libraries.
using VnStatus = std::int32_t;   // 0 success
using VnInt32 = std::int32_t;
using VnUInt32 = std::uint32_t;
using VnInt64 = std::int64_t;    // times: milliseconds since the epoch
using VnUInt64 = std::uint64_t;
using VnBoolean = std::uint16_t;
