/*
 * Translates player outcomes into what a cell shows, using plain lookups with no shared state.
 * MapPlayerError turns an SDK player error code into a status with an application code.
 * StreamEndCause picks the application code that explains why a window's stream ended.
 */
#include "PlayAppCode.h"

#include "provider/player/IMediaPlayer.h"

PlayStatusReport MapPlayerError(int code)
{
    if (code == 0)
        return { PLAY_STATUS_PLAYING, PLAY_APP_CODE_PLAYING };
    // Any code not listed below falls to the service error page; for example, 12 gives
    // {PLAY_STATUS_ERROR, 537}.
    int detail = PLAY_APP_CODE_SERVICE_ERROR;
    switch (code) {
    case 1:
        detail = PLAY_APP_CODE_PREVIEW_FAILED;
        break;
    case 2:
        detail = PLAY_APP_CODE_NO_GRAPHICS_SUPPORT;
        break;
    case 3:
        detail = PLAY_APP_CODE_NO_SOUND_SUPPORT;
        break;
    case 4:
        detail = PLAY_APP_CODE_PULL_STREAM_ERROR;
        break;
    case 5:
        detail = PLAY_APP_CODE_DEVICE_INFO_FAILED;
        break;
    case 6:
        detail = PLAY_APP_CODE_SCREENSHOT_FAILED;
        break;
    case 7:
        detail = PLAY_APP_CODE_SNAPSHOT_NO_MEMORY;
        break;
    case 8:
        detail = PLAY_APP_CODE_DEVICE_REMOVED;
        break;
    case 9:
        detail = PLAY_APP_CODE_DEVICE_OFFLINE;
        break;
    case 10:
        detail = PLAY_APP_CODE_NETWORK_TIMEOUT;
        break;
    case 11:
        detail = PLAY_APP_CODE_STREAM_PROTOCOL_ERROR;
        break;
    case pel::PLAYER_ERROR_NOT_INITIALISED:
        detail = PLAY_APP_CODE_INIT_FAILED;
        break;
    case pel::PLAYER_ERROR_NO_RECORDING:
        detail = PLAY_APP_CODE_NO_RECORDING;
        break;
    default:
        break;
    }
    return { PLAY_STATUS_ERROR, detail };
}

int StreamEndCause(int status, const QVariant& detail)
{
    // The two error statuses keep the pull-stream code as their own; each other listed status
    // picks its matching code.
    int own = PLAY_APP_CODE_PULL_STREAM_ERROR;
    switch (status) {
    case PLAY_STATUS_ERROR:
    case PLAY_STATUS_FURTHER_ERROR:
        break;
    case PLAY_STATUS_FINISHED:
        own = PLAY_APP_CODE_PLAY_FINISH;
        break;
    case PLAY_STATUS_NO_RECORDING:
        own = PLAY_APP_CODE_NO_RECORDING;
        break;
    case PLAY_STATUS_DEVICE_DELETED:
        own = PLAY_APP_CODE_DEVICE_DELETED;
        break;
    case PLAY_STATUS_DEVICE_UNSHARED:
        own = PLAY_APP_CODE_DEVICE_UNSHARED;
        break;
    case PLAY_STATUS_DEVICE_SWITCHED_OFF:
        own = PLAY_APP_CODE_DEVICE_SWITCHED_OFF;
        break;
    default:
        // Any other status yields 0, so the caller sees no ending cause.
        return 0;
    }
    const int code = detail.toInt();
    // A positive detail wins over the status's own code. PLAY_STATUS_FINISHED with detail 521
    // gives 521. With a detail that converts to 0 it gives 514.
    return code > 0 ? code : own;
}
