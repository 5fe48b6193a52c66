#pragma once

#include <QString>

namespace IPC {

// Where the local server listens: a folder only this user can open (the
// runtime folder, else "ipc" in the data folder, made 0700) and a name no
// one can guess. Empty when no such folder can be had.
class IpcSocketPlace {
public:
    static QString privateFolder();
    // "<base>-<16 random hex digits>" inside privateFolder(); empty without one.
    static QString freshPath(const QString& base);
};

} // namespace IPC
