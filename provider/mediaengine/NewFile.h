#pragma once

#include <QString>

namespace vnmedia {

// Files written into a folder others may write to as well (a shared record folder): each is
// made as a new entry, never through a link and never over an entry already there, and it
// takes its final name only where that name is free.
class NewFile {
public:
    // Whether any entry holds the name, a dangling link included.
    static bool taken(const QString& path);
    // Makes the file, open for reading and writing and closed on exec; -1 with errno set
    // (EEXIST when the name holds anything).
    static int create(const QString& path);
    // Whether `path` still names the file open as `fd`: not moved, removed or replaced.
    static bool names(int fd, const QString& path);
    // Gives the file open as `fd`, now named `from`, the name `to`. False with errno set
    // when `from` no longer names that file (ENOENT) or an entry holds `to` (EEXIST).
    static bool rename(int fd, const QString& from, const QString& to);
    // Removes `path` if it still names the file open as `fd`.
    static void remove(int fd, const QString& path);
};

} // namespace vnmedia
