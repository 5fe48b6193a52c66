#pragma once

#include "foundation/MediaTypes.h"

#include <QVariant>

// Application codes carried as the detail of a play status; the cells show
// the matching text of the shared text table.
enum PLAY_APP_CODE_E {
    PLAY_APP_CODE_PLAYING = 512,
    PLAY_APP_CODE_NO_RECORDING = 513,
    PLAY_APP_CODE_PLAY_FINISH = 514,
    PLAY_APP_CODE_PREVIEW_FAILED = 516,
    PLAY_APP_CODE_PLAYBACK_FAILED = 517,
    PLAY_APP_CODE_DEVICE_INFO_FAILED = 518,
    PLAY_APP_CODE_SCREENSHOT_FAILED = 520,
    PLAY_APP_CODE_DEVICE_OFFLINE = 521,
    PLAY_APP_CODE_DEVICE_CLOSED = 522,
    PLAY_APP_CODE_DEVICE_REMOVED = 523,
    // A talk found no usable microphone.
    PLAY_APP_CODE_NO_MICROPHONE = 527,
    PLAY_APP_CODE_NO_GRAPHICS_SUPPORT = 528,
    PLAY_APP_CODE_NO_SOUND_SUPPORT = 529,
    PLAY_APP_CODE_PULL_STREAM_ERROR = 530,
    PLAY_APP_CODE_SNAPSHOT_NO_MEMORY = 531,
    PLAY_APP_CODE_NO_CLOUD_STORAGE = 532,
    PLAY_APP_CODE_DEVICE_DELETED = 533,
    PLAY_APP_CODE_DEVICE_UNSHARED = 534,
    PLAY_APP_CODE_DEVICE_SWITCHED_OFF = 535,
    PLAY_APP_CODE_INIT_FAILED = 536,
    PLAY_APP_CODE_SERVICE_ERROR = 537,
    PLAY_APP_CODE_NETWORK_TIMEOUT = 544,
    PLAY_APP_CODE_STREAM_PROTOCOL_ERROR = 545,
    // Why a recording or snapshot could not be written (WriteFailureCode).
    PLAY_APP_CODE_DISK_FULL = 546,
    PLAY_APP_CODE_FOLDER_NOT_WRITABLE = 547,
    PLAY_APP_CODE_FILE_TOO_LARGE = 548,
    PLAY_APP_CODE_WRITE_FAILED = 549,
    PLAY_APP_CODE_FILE_GONE = 550, // a recording's file was moved or removed while it was written
};

struct PlayStatusReport {
    PLAY_STATUS_E status = PLAY_STATUS_STOPPED;
    int detail = 0;
};

// What a cell shows for an error code of the SDK player: 0 is playing (512),
// everything else the error page with the mapped application code.
PlayStatusReport MapPlayerError(int code);

// The application code that tells why a window's stream has ended with `status` (its
// detail, or the status's own code when the detail names none); 0 when the status leaves
// the stream running or was the window's own stop.
int StreamEndCause(int status, const QVariant& detail);
