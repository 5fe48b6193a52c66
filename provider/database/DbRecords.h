#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QMetaType>

// Rows exchanged with the local database. Layouts are binding: other parts
// of the client read fields by these offsets.

// The logged-in user (460 bytes).
struct _StruUserInfo {
    std::int32_t reserved = 0;
    char userId[108] = {}; // phone of the last successful login
    char unused[232] = {};
    char password[108] = {}; // never persisted; see VnDataBase::InsertUserInfo
    std::int32_t rememberPassword = 0;
    std::int32_t onlinePlatform = 0; // 1 online platform, 0 test platform
};
static_assert(sizeof(_StruUserInfo) == 460 && offsetof(_StruUserInfo, onlinePlatform) == 456, "user row layout");

// One browsing-history entry (716 bytes).
struct _StruHistoryInfo {
    std::int32_t reserved = 0;
    char userId[108] = {};
    char name[108] = {};
    char deviceId[108] = {};
    char text[108] = {};
    char unused[24] = {};
    char shareId[256] = {};
};
static_assert(sizeof(_StruHistoryInfo) == 716 && offsetof(_StruHistoryInfo, shareId) == 460, "history row layout");
using StruHistoryInfo = _StruHistoryInfo;

// The device playing in one grid cell (392 bytes); the user is passed beside it.
struct StruPlayDeviceInfo {
    std::int32_t cell = -1;
    char deviceId[70] = {};
    char extraText1[100] = {};
    char extraText2[200] = {};
    std::int32_t factoryType = 0;
    std::int32_t splitMode = -1;
    std::int32_t restoreSplitMode = -1; // the field the restore after login reads
    std::int32_t reserved = -1;
};
static_assert(sizeof(StruPlayDeviceInfo) == 392 && offsetof(StruPlayDeviceInfo, restoreSplitMode) == 384,
    "play-device row layout");

Q_DECLARE_METATYPE(std::vector<StruHistoryInfo>)
