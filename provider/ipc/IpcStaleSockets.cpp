/*
 * Finds socket files in a folder that nobody serves any more and unlinks them. Each entry must be
 * a socket owned by this user, older than the settle time, and must refuse a probe connection.
 */
#include "IpcStaleSockets.h"

#include "provider/logbase/LogBase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace IPC {

namespace {

constexpr char kTag[] = "Ipc";
// Between its bind and its listen a live server refuses connections too.
constexpr time_t kSettleSeconds = 10;

// True only when the socket's address answers that nobody listens there.
bool nobodyListens(const QByteArray& path)
{
    sockaddr_un address {};
    // The zeroed address needs one byte left for its terminator, so a path that long is never
    // judged stale.
    if (path.size() >= int(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    // Only ECONNREFUSED counts: a connection that succeeds, or one that fails for another reason
    // such as denied access, keeps the file.
    const bool refused
        = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

bool isStale(const QByteArray& path)
{
    struct stat info { };
    if (::lstat(path.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // Example: a socket last modified 12 seconds ago passes the age test, while one 10 seconds old
    // does not, because the difference must exceed 10.
    return std::time(nullptr) - info.st_mtime > kSettleSeconds && nobodyListens(path);
}

} // namespace

int IpcStaleSockets::sweep(const QString& folder)
{
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        if (isStale(path) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    if (removed > 0)
        VN_LOG_INFO(kTag, "removed {} socket file(s) that ended clients left behind", removed);
    return removed;
}

} // namespace IPC
