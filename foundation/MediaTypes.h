#pragma once

#include "provider/logbase/VnTypes.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <string>
#include <vector>

// Status of a player window; 7 carries an application code (512..545) as detail. The type is
// fixed because players may report a status this list does not name, which cells show as loading.
enum PLAY_STATUS_E : int {
    PLAY_STATUS_STOPPED = 0,
    PLAY_STATUS_IDLE = 1,
    PLAY_STATUS_LOADING = 2,
    PLAY_STATUS_PLAYING = 3,
    PLAY_STATUS_WAITING = 4,
    PLAY_STATUS_RETRYING = 5,
    PLAY_STATUS_PAUSED = 6,
    PLAY_STATUS_ERROR = 7,
    PLAY_STATUS_FINISHED = 8,
    PLAY_STATUS_FURTHER_ERROR = 9,
    PLAY_STATUS_NO_RECORDING = 10,
    PLAY_STATUS_DEVICE_DELETED = 11,
    PLAY_STATUS_DEVICE_UNSHARED = 12,
    PLAY_STATUS_DEVICE_SWITCHED_OFF = 13,
};

enum VIDEO_MODE {
    VIDEO_MODE_LIVE = 0,
    VIDEO_MODE_PLAYBACK = 1,
};

// Index into the speeds 0.25, 0.5, 1, 2 and 4.
enum VIDEO_SPEED {
    VIDEO_SPEED_QUARTER = 0,
    VIDEO_SPEED_HALF = 1,
    VIDEO_SPEED_NORMAL = 2,
    VIDEO_SPEED_DOUBLE = 3,
    VIDEO_SPEED_QUADRUPLE = 4,
};

// n for a grid of n x n cells.
enum SPLIT_SCREEN_MODE {
    SPLIT_SCREEN_1 = 1,
    SPLIT_SCREEN_4 = 2,
    SPLIT_SCREEN_9 = 3,
    SPLIT_SCREEN_16 = 4,
};

// Quadrant of the pan-tilt pad.
enum PTZ_DIRECTION {
    PTZ_DIRECTION_LEFT = 0,
    PTZ_DIRECTION_UP = 1,
    PTZ_DIRECTION_RIGHT = 2,
    PTZ_DIRECTION_DOWN = 3,
    PTZ_DIRECTION_NONE = 4,
};

// Source of the recordings a window's timeline shows.
enum VIEW_TIMELINE_TYPE_E {
    VIEW_TIMELINE_NONE = 0,
    VIEW_TIMELINE_CLOUD = 1,
    VIEW_TIMELINE_SD_CARD = 2,
};

enum ZR_VIDEO_QUALITY_E {
    ZR_VIDEO_QUALITY_SD = 0,
    ZR_VIDEO_QUALITY_HD = 1,
    ZR_VIDEO_QUALITY_FHD = 2,
};

enum ZR_DEV_STATUS_E {
    ZR_DEV_STATUS_OFFLINE = 0,
    ZR_DEV_STATUS_ONLINE = 1,
    ZR_DEV_STATUS_DELETED = 4,
    ZR_DEV_STATUS_UNSHARED = 5,
    ZR_DEV_STATUS_OTHER = 6,
    ZR_DEV_STATUS_SWITCHED_OFF = 7,
};

// The polling interval of the live grid, by the picker's button id.
enum POLL_TIME_E {
    POLL_TIME_30S = 1,
    POLL_TIME_60S = 2,
    POLL_TIME_90S = 3,
    POLL_TIME_120S = 4,
    POLL_TIME_180S = 5,
};

// A row of the local-network play list.
struct LAN_PLAY_ITEM {
    bool hovered = false; // written by the list's delegate
    QString name;
    QString modelCode; // key of the list's device pictures
};

// The provider's device record. Only the device id is read; the rest keeps
// the library's defaults.
struct VN_DEVICE_INFO {
    char deviceId[70] = {}; // UTF-8, NUL-terminated
    struct {
        qint32 value1 = 8;
        qint32 value2 = 1;
        std::string text1;
        std::string text2;
    } first;
    struct {
        qint32 value = 0;
    } second;
    struct {
        quint16 flag1 = 1;
        quint16 flag2 = 0;
        quint16 flag3 = 1;
    } third;
};

// One recorded section or one event of a timeline; times in ms since 1970-01-01 UTC.
struct _SPECIFIC_REGION {
    qint32 isCurrent = 0;
    qint64 sectionId = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint32 eventType = 0;
    qint32 extra = 0;
    QString playbackUrl;
    QString eventId;
    QString eventName;
    QString eventText3;
    QString eventText4;
};
using SPECIFIC_REGION = _SPECIFIC_REGION;

// Sorted by startTime before it is handed on.
using SpecificRegionList = std::vector<std::shared_ptr<SPECIFIC_REGION>>;

Q_DECLARE_METATYPE(PLAY_STATUS_E)
Q_DECLARE_METATYPE(VIDEO_MODE)
Q_DECLARE_METATYPE(VIDEO_SPEED)
Q_DECLARE_METATYPE(SPLIT_SCREEN_MODE)
Q_DECLARE_METATYPE(ZR_VIDEO_QUALITY_E)
Q_DECLARE_METATYPE(ZR_DEV_STATUS_E)
Q_DECLARE_METATYPE(POLL_TIME_E)
Q_DECLARE_METATYPE(VN_DEVICE_INFO)
Q_DECLARE_METATYPE(LAN_PLAY_ITEM*)
Q_DECLARE_METATYPE(SpecificRegionList)
