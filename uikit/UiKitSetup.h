#pragma once

// What the kit needs once per process, before its first window is built.
namespace uikit {

// The kit's pictures live in this static library, whose self-registration the linker may drop.
void InitResources();

// Windows fonts the client's texts name ("Microsoft YaHei", "微软雅黑") are
// drawn with a CJK face that Linux has, so Chinese text never shows as boxes.
void InstallFontSubstitutions();

} // namespace uikit
