#pragma once

namespace vn {

// The engine refuses to start as root with its sandbox and then ends the whole
// process: as root the sandbox is switched off; any other user keeps it unless
// the environment switches it off. Whatever switched it off, the log says so.
// Takes effect when called before the first web page.
void PrepareWebEngineSandbox();

// As above, for a process that runs as root or not.
void PrepareWebEngineSandbox(bool asRoot);

} // namespace vn
