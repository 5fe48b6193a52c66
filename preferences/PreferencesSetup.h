#pragma once

// What the preference windows need once per process, before the first is built.
namespace preferences {

// The pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

} // namespace preferences
