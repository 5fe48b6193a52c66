#pragma once

// What the device settings need once per process, before the first settings window is built.
namespace devicesettings {

// The settings pages' pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

} // namespace devicesettings
