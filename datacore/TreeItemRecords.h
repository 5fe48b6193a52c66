#pragma once

#include "ModelTreeItem.h"

#include <cstdint>

#include <QString>

// Row records of the device panel's trees. Delegates read them through the
// internal pointer of a model index. Row kinds: 0 and 1 group, 2 device.

enum TreeItemKind : int { TreeItemGroup = 0, TreeItemGroupAlt = 1, TreeItemDevice = 2 };

struct _FOLLOW_ITEM_INFO {
    std::int16_t kind = 0;
    QString name;
    QString deviceId;
    QString groupId;
    std::uint32_t viewMode = 0; // of a group: 1 shows its devices as cards, anything else as a list
    std::int32_t expanded = 0;
    std::int32_t state = 1;
};

struct DEVICE_NODE_INFO {
    std::int32_t nodeType = 1;
    QString name;
    QString text1;
    QString sourceId;
    QString text2;
    QString deviceId;
    QString text3;
    QString text4;
    QString text5;
    QString text6;
    bool isOnline = false;
};

struct _STORE_ITEM_INFO {
    std::uint8_t kind = 0;
    QString name;
    QString groupId;
    QString text1;
    QString text2;
    QString text3;
    std::int32_t onlineCount = 0;
    std::int32_t deviceCount = 0;
    QString text4;
    QString text5;
    QString text6;
    std::int16_t childCount = 0;
    QString text7;
    std::uint8_t flag = 0;
    DEVICE_NODE_INFO node;
};

struct INSPECTION_NODE_INFO : DEVICE_NODE_INFO {
    std::int32_t factoryType = 0;
    QString macId; // displayId: the id of package-order queries and device marks
};

struct _INSPECTION_ITEM_INFO {
    std::uint8_t kind = 0;
    QString name;
    QString groupId;
    std::int32_t onlineCount = 0;
    std::int32_t deviceCount = 0;
    std::int16_t childCount = 0;
    std::uint8_t flag = 0;
    INSPECTION_NODE_INFO node;
};

using FOLLOW_ITEM_INFO = _FOLLOW_ITEM_INFO;
using STORE_ITEM_INFO = _STORE_ITEM_INFO;
using INSPECTION_ITEM_INFO = _INSPECTION_ITEM_INFO;
using FollowTreeItem = MODEL_TREE_ITEM<_FOLLOW_ITEM_INFO>;
using StoreTreeItem = MODEL_TREE_ITEM<_STORE_ITEM_INFO>;
using InspectionTreeItem = MODEL_TREE_ITEM<_INSPECTION_ITEM_INFO>;

// A device counts as online with status 1 (online) or 6.
inline bool IsOnlineStatus(int status)
{
    return status == 1 || status == 6;
}
