#pragma once

namespace platform {

// Ends the process at once, without destructors, after the process-end hooks
// (Base::AtProcessEnd) and flushing the log.
[[noreturn]] void EndProcessNow(int exitCode);

} // namespace platform
