#pragma once

#include <QString>

namespace IPC {

// Where the local server listens: a folder only this user can open, a name no
// one can guess, and a whole path that fits a local socket's address.
class IpcSocketPlace {
public:
    // The longest path a local socket may have, in bytes.
    static constexpr int kMaxPathBytes = 107;

    // "<base>-<16 random hex digits>" in the runtime folder, else in "ipc" of the
    // data folder (made 0700); where that path would not fit, in a folder made for
    // this socket alone. A null place when there is none.
    static IpcSocketPlace fresh(const QString& base);

    bool isNull() const { return m_path.isEmpty(); }
    QString path() const { return m_path; }
    // The folder made for this socket alone, or empty in a shared folder.
    QString ownFolder() const { return m_ownFolder; }
    // Removes the folder made for the socket, once the socket itself is gone.
    void removeOwnFolder() const;

private:
    QString m_path;
    QString m_ownFolder;
};

} // namespace IPC
