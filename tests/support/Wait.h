#pragma once

#include <functional>

namespace vntest {

// Keeps the GUI event loop turning until `done` or the time-out.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

} // namespace vntest
