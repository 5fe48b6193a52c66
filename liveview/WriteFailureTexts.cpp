/*
 * Turns an application code into the text shown for a failed snapshot or recording. Codes from
 * PLAY_APP_CODE_DISK_FULL to PLAY_APP_CODE_FILE_GONE name their own cause from the shared error
 * table; other codes get generic texts.
 */
#include "WriteFailureTexts.h"

#include "media/PlayAppCode.h"
#include "uikit/GlobalObj.h"

#include <QDir>

namespace {

bool namesCause(int code)
{
    // Relies on the named causes having consecutive codes between these two, both included.
    return code >= PLAY_APP_CODE_DISK_FULL && code <= PLAY_APP_CODE_FILE_GONE;
}

QString causeText(int code)
{
    return GlobalObj::instance().GetErrorText(namesCause(code) ? code : int(PLAY_APP_CODE_WRITE_FAILED));
}

} // namespace

QString WriteFailureTexts::snapshotFailed(int code)
{
    return namesCause(code) ? tr("Snapshot failed: %1").arg(causeText(code))
                            : GlobalObj::instance().GetErrorText(PLAY_APP_CODE_SCREENSHOT_FAILED);
}

QString WriteFailureTexts::recordingNotStarted(int code)
{
    return namesCause(code) ? tr("Start record fail: %1").arg(causeText(code)) : tr("Start record fail");
}

QString WriteFailureTexts::recordingEnded(int cause, const QString& keptFile)
{
    // Always names a cause, using the generic write failure for codes outside the range. The kept
    // path is shown with the platform's separators.
    return keptFile.isEmpty()
        ? tr("%1, the recording has ended and could not be kept").arg(causeText(cause))
        : tr("%1, the recording has ended and is saved to %2").arg(causeText(cause), QDir::toNativeSeparators(keptFile));
}
