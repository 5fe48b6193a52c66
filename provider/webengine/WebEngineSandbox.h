#pragma once

namespace vn {

// The engine refuses to start as root with its sandbox and then ends the whole
// process: as root the sandbox is switched off (and the log says why); any
// other user keeps it. Takes effect when called before the first web page.
void PrepareWebEngineSandbox();

} // namespace vn
