#pragma once

namespace platform {

// Ends the process at once, without destructors, after flushing the log.
[[noreturn]] void EndProcessNow(int exitCode);

} // namespace platform
