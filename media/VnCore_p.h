#pragma once

#include "RecordedDay.h"
#include "VnCore.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// What the media core keeps to itself; shared by its source files only.
class VnCorePrivate {
public:
    // One thread: calls into the player libraries stay in order.
    std::unique_ptr<QThreadPool> m_singleTaskPool;
    // Mending what a crash left of recordings, which can take a minute: no play waits for it.
    std::unique_ptr<QThreadPool> m_mendingPool;
    QMutex m_selectionMutex;
    QMutex m_mendedMutex;
    QStringList m_mendedRecordings; // under m_mendedMutex
    QString m_currentDeviceName;
    QString m_currentDeviceId;
    QString m_playingPlaybackDeviceName;
    QString m_playingPlaybackDeviceId;
    int m_selectedWindow = 0;
    int m_splitMode = 1;
    VideoManagerPlus* m_eventListPlayer = nullptr;
    ZRVideoManagerPlus* m_eventListZrPlayer = nullptr;
    std::vector<VideoManagerPlus*> m_gridPlayers;
    std::vector<ZRVideoManagerPlus*> m_gridZrPlayers;
    bool m_playingFlags[VnCore::kGridCells] = {};
    QMutex m_flagMutex;
    VideoManagerPlus* m_playbackPlayer = nullptr;
    ZRVideoManagerPlus* m_playbackZrPlayer = nullptr;
    QString m_playbackDeviceId;
    QString m_playbackDeviceName;
    std::atomic<bool> m_replayPending { false };
    // While StopAll runs (it turns the event loop), attaches wait here; GUI thread.
    bool m_stoppingAll = false;
    std::vector<std::pair<QString, int>> m_attachesAfterStop;

    // Log-out, reconnection and shut-down (VnCoreLogout.cpp).
    std::map<int, QString> m_replayDevices; // window -> device waiting to come back; GUI thread
    // A failed cell tries again after a pause that grows with each failed attempt, and only
    // once the cloud lists its camera online; all GUI thread.
    std::map<int, std::unique_ptr<QTimer>> m_retryTimers;
    std::map<int, int> m_retryFailures; // window -> failed attempts since it last played
    std::set<int> m_retryLookups; // windows whose camera the cloud is being asked about
    int m_retryFirstPauseMs = 5000;
    int m_retryLongestPauseMs = 30000;
    QMutex m_probeMutex;
    VnCore::NetworkProbe m_networkProbe;

    // Stream quality (VnCoreQuality.cpp).
    QHash<QString, int> m_videoQualities; // device -> quality; GUI thread
    std::atomic<int> m_qualitySession { 0 }; // a log-out starts a new one

    // Playback and event-list windows (VnCorePlayback.cpp).
    PlaybackVedioSDKManager* m_playbackSdkManager = nullptr;
    RecordedDay m_zrDay; // the second-platform day and the stretch being played
    QMutex m_clockMutex;
    std::function<qint64()> m_playbackClock;
};
