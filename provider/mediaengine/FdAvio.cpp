/*
 * Wraps a caller-opened descriptor in an AVIOContext: the descriptor travels as the context's
 * opaque pointer and the read, write and seek callbacks turn POSIX results into FFmpeg error
 * codes. open allocates a 64 KiB buffer for the context; close flushes pending writes, frees
 * buffer and context, and leaves the descriptor to the caller.
 */
#include "FdAvio.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace vnmedia {

namespace {

constexpr int kBufferBytes = 64 * 1024;

int descriptor(void* opaque)
{
    // Undoes the intptr_t cast that open stores as the opaque pointer.
    return int(reinterpret_cast<intptr_t>(opaque));
}

int readPacket(void* opaque, uint8_t* buf, int size)
{
    for (;;) {
        // Interrupted reads are retried; zero bytes means end of file.
        const ssize_t n = ::read(descriptor(opaque), buf, size_t(size));
        if (n > 0)
            return int(n);
        if (n == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

// A short write (a size limit reached, a full disk) is followed by one that says why.
int writePacket(void* opaque, uint8_t* buf, int size)
{
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(descriptor(opaque), buf + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as EIO so the loop cannot spin on it.
        if (n <= 0)
            return AVERROR(n < 0 ? errno : EIO);
        done += int(n);
    }
    return done;
}

int64_t seekTo(void* opaque, int64_t offset, int whence)
{
    const int fd = descriptor(opaque);
    // AVSEEK_SIZE asks for the total size, not a move, and is answered by fstat.
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is stripped because lseek accepts only the plain whence values.
    const off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

} // namespace

AVIOContext* FdAvio::open(int fd, bool write)
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (!buffer)
        return nullptr;
    // A read context gets only the read callback, a write context only the write one; both can
    // seek.
    AVIOContext* io = avio_alloc_context(buffer, kBufferBytes, write ? 1 : 0,
        reinterpret_cast<void*>(intptr_t(fd)), write ? nullptr : readPacket, write ? writePacket : nullptr, seekTo);
    // Only when no context was made does the buffer still belong here.
    if (!io)
        av_free(buffer);
    return io;
}

void FdAvio::close(AVIOContext** io)
{
    if (!io || !*io)
        return;
    // Flushed first so bytes still in the buffer reach the descriptor.
    if ((*io)->write_flag)
        avio_flush(*io);
    // Freed through the context's field, since FFmpeg may have replaced the buffer it was given.
    av_freep(&(*io)->buffer);
    avio_context_free(io);
}

} // namespace vnmedia
