#pragma once

namespace Base {

// Work that must finish before the process ends, however it ends: through
// exit() (a library's included, before static objects go) or through the
// quick end that skips destructors. Hooks run once, newest first.
void AtProcessEnd(void (*hook)());
// Runs the hooks now; the quick end calls it.
void RunProcessEndHooks();

} // namespace Base
