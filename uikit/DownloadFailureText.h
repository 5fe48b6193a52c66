#pragma once

#include <QCoreApplication>
#include <QString>

// Why a download failed, in words the user can act on: the file missing on
// the server or the server's error, no connection, an untrusted certificate,
// a transfer that stalled or was cut short, or the cause a failed write of
// the file names (the recordings' wording: a full disk, a folder that takes
// no writes). Never a transfer code; the log keeps those.
class DownloadFailureText {
    Q_DECLARE_TR_FUNCTIONS(DownloadFailureText)
public:
    // result: libcurl's; httpStatus: the reply's, 0 when not known; writeError:
    // the errno of the failed write of path, 0 when none is known.
    static QString cause(int result, long httpStatus, int writeError, const QString& path);
};
