#pragma once

namespace devicelist {

// The menus' pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

} // namespace devicelist
