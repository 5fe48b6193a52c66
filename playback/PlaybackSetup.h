#pragma once

// What the playback page needs once per process, before its first strip is built.
namespace playback {

// The strip's pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

} // namespace playback
