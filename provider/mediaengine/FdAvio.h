#pragma once

struct AVIOContext;

namespace vnmedia {

// FFmpeg input and output over a file descriptor the caller opened and closes, so that
// FFmpeg never opens a path of its own (which would follow a link planted in its place).
class FdAvio {
public:
    // Null when out of memory. Reads or writes start where the descriptor stands.
    static AVIOContext* open(int fd, bool write);
    // Frees the context and its buffer; the descriptor stays open.
    static void close(AVIOContext** io);
};

} // namespace vnmedia
