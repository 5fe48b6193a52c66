#pragma once

#include <functional>

class QProcess;

namespace vntest {

// Keeps the GUI event loop turning until `done` or the time-out.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

// Asks a started program to end, and kills it when it has not within 3 s.
void endProcess(QProcess& process);

} // namespace vntest
