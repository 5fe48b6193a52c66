#pragma once

#include <QCoreApplication>
#include <QString>

// What the video area says when a snapshot or a recording could not be written: the
// cause (an application code of the shared error table) and, for a recording that a
// failed write ended, where what was written is kept.
class WriteFailureTexts {
    Q_DECLARE_TR_FUNCTIONS(WriteFailureTexts)
public:
    static QString snapshotFailed(int code);
    static QString recordingNotStarted(int code);
    static QString recordingEnded(int cause, const QString& keptFile);
};
