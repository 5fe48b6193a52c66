#pragma once

#include <QString>

namespace IPC {

// Socket files that ended clients left in a folder of ours (a kill -9 leaves
// its socket behind) are taken away once nobody listens on them.
class IpcStaleSockets {
public:
    // Removes every socket file of this user in the folder that refuses a
    // connection and was made more than a few seconds ago (one just made may
    // not listen yet). Returns how many it removed.
    static int sweep(const QString& folder);
};

} // namespace IPC
