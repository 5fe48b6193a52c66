#pragma once

// What the live view needs once per process, before its first cell is built.
namespace liveview {

// The live view's pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

} // namespace liveview
