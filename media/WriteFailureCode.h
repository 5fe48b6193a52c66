#pragma once

#include <QString>

// The application code (PLAY_APP_CODE_*) that says why a recording or a snapshot could
// not be written, so that the user reads the cause and not only that it failed.
class WriteFailureCode {
public:
    // From the errno of the failed write or open of `path`; one that names no cause
    // (0 included) is told by what the file's folder shows, else it gives `fallback`.
    // ENOENT in a folder that is still there says the file was moved or removed.
    static int forError(int error, const QString& path, int fallback);
    // A write whose errno is unknown: a folder that is gone or takes no writes, a
    // nearly full disk, else `fallback`.
    static int probe(const QString& path, int fallback);
    // Writes a small temporary file into the folder and removes it: 0 when the
    // folder took it, else the code of the cause (a folder chosen for files).
    static int tryWrite(const QString& folder);
};
