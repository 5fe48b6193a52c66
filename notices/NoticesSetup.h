#pragma once

// What the notices need once per process, before their first window is built.
namespace notices {

// The pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

} // namespace notices
