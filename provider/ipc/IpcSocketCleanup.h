#pragma once

#include <QString>

namespace IPC {

// Takes the local server's socket file, and the folder made for it, away however
// the process ends: through exit(), through the quick end (its process-end
// hooks) and through a hang-up, interrupt or termination signal whose ending
// nobody else handles. Any thread.
class IpcSocketCleanup {
public:
    static void remember(const QString& socketPath, const QString& ownFolder);
    static void forget();
    // Removes what is remembered; safe inside a signal handler.
    static void removeNow();
};

} // namespace IPC
