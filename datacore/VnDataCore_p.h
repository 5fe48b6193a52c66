#pragma once

#include "VnDataCore.h"

#include <QMutex>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

class CGetDeviceInfo;

// What the data core keeps to itself; shared by its source files only.
class VnDataCorePrivate {
public:
    CGetDeviceInfo* m_worker = nullptr;
    QThread m_thread;
    ModelStore* m_storeModel = nullptr;
    std::atomic<int> m_camerasMode { 0 };
    ModelHistory* m_historyModel = nullptr;
    ModelFollow* m_followModel = nullptr;
    std::unique_ptr<DeviceInfoCache> m_deviceFlags;
    std::atomic<int> m_currentMenuIndex { -1 };
    ModelInspection* m_inspectionModel = nullptr;
    std::atomic_bool m_backgroundRefresh { false };
    bool m_fetchingCapabilities = false; // guarded by m_mutex
    // Asked for while a run was under way: the run goes once more over the cache as it is then.
    bool m_capabilitiesAgain = false; // guarded by m_mutex
    mutable QMutex m_mutex;
    // Whole device-list runs one after another: a run clears the cache and refills it.
    std::mutex m_listMutex;
    // Counts log-outs: a list fetched for an earlier session must not fill the cache of the next.
    std::atomic<int> m_session { 0 };
    mutable std::mutex m_hooksMutex;
    PlayRegistryHooks m_hooks;
    MgrDevThumbnail* m_thumbnailManager = nullptr;
};
