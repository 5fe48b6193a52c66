#include "NewFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnmedia {

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name given to the file without replacing anything: an atomic rename where the file
// system has one, else a second link and the removal of the first, else (FAT has no second
// links) a plain rename while the name is free.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return false;
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

bool NewFile::taken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

int NewFile::create(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool NewFile::names(int fd, const QString& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && S_ISREG(named.st_mode) && sameFile(open, named);
}

bool NewFile::rename(int fd, const QString& from, const QString& to)
{
    if (!names(fd, from)) {
        errno = ENOENT;
        return false;
    }
    const QByteArray target = QFile::encodeName(to);
    if (!renameNoReplace(QFile::encodeName(from), target))
        return false;
    // Another name may have been swapped in for `from` in between: what was moved must be this file.
    if (names(fd, to))
        return true;
    errno = ENOENT;
    return false;
}

void NewFile::remove(int fd, const QString& path)
{
    if (names(fd, path))
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace vnmedia
