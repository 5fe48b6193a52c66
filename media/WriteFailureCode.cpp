/*
 * Maps a failed write to a PLAY_APP_CODE. forError sorts the errno values it knows into disk full,
 * file too large and folder not writable, and hands the rest to probe, which checks the file's
 * folder for write access and free space. tryWrite creates and removes a temporary file to test a
 * folder ahead of time and sends any errno back through forError.
 */
#include "WriteFailureCode.h"

#include "PlayAppCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Less room than this after a failed write: the disk was full (a recording's second or a
// snapshot fits many times).
constexpr unsigned long long kLowSpaceBytes = 4ULL * 1024 * 1024;

} // namespace

int WriteFailureCode::forError(int error, const QString& path, int fallback)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return PLAY_APP_CODE_DISK_FULL;
    case EFBIG:
        return PLAY_APP_CODE_FILE_TOO_LARGE;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
        return PLAY_APP_CODE_FOLDER_NOT_WRITABLE;
    case ENOENT:
        // The file went while its folder stayed: it was moved or removed under the writer.
        return probe(path, PLAY_APP_CODE_FILE_GONE);
    default:
        // errno 0 probes with the caller's fallback; any other unlisted errno probes with
        // WRITE_FAILED.
        return probe(path, error != 0 ? int(PLAY_APP_CODE_WRITE_FAILED) : fallback);
    }
}

int WriteFailureCode::probe(const QString& path, int fallback)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray local = QFile::encodeName(folder);
    // Creating a file needs both write and search permission on the folder.
    if (!QFileInfo(folder).isDir() || ::access(local.constData(), W_OK | X_OK) != 0)
        return PLAY_APP_CODE_FOLDER_NOT_WRITABLE;
    struct statvfs space {};
    // Free space is the blocks available to unprivileged users times the fragment size: 900 blocks
    // of 4096 bytes is 3686400, under 4194304, so DISK_FULL. If statvfs fails, this check is
    // skipped.
    if (::statvfs(local.constData(), &space) == 0
        && static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < kLowSpaceBytes)
        return PLAY_APP_CODE_DISK_FULL;
    return fallback;
}

int WriteFailureCode::tryWrite(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return PLAY_APP_CODE_FOLDER_NOT_WRITABLE;
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    // mkstemp replaces the XXXXXX in place and creates the file exclusively, so no existing file
    // is overwritten.
    const int file = ::mkstemp(name.data());
    if (file < 0)
        return forError(errno, QFile::decodeName(name), PLAY_APP_CODE_WRITE_FAILED);
    const char byte = 0;
    // A short write with errno 0 is reported as EIO, so it is not taken for success.
    int error = ::write(file, &byte, 1) == 1 ? 0 : (errno != 0 ? errno : EIO);
    // A close failure counts only when the write itself succeeded.
    if (::close(file) != 0 && error == 0)
        error = errno;
    ::unlink(name.constData());
    return error == 0 ? 0 : forError(error, QFile::decodeName(name), PLAY_APP_CODE_WRITE_FAILED);
}
