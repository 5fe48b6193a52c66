#pragma once

// What the video cell needs once per process, before the first cell is built.
namespace videocell {

// The cell's pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

} // namespace videocell
