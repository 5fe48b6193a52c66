#pragma once

#include "CSingleton.h"
#include "MediaTypes.h"
#include "WindowHandle.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class VideoManagerPlus;
class ZRVideoManagerPlus;

// The process-wide media core: owns the players of every video window (grid
// cells 0..15, playback -1, event list -2), starts the provider's libraries
// and binds devices to the windows.
class VnCore : public QObject, public Base::CSingleton<VnCore> {
    Q_OBJECT
public:
    static constexpr int kGridCells = 16;
    static constexpr int kPlaybackWindow = -1;
    static constexpr int kEventListWindow = -2;

    // Start-up and window binding (VnCore.cpp).
    void Initialize();
    void UnIntialize();
    void createVideoManagers();

    void attachWindow(int index, HWND window);
    void attachZrWindow(int index, HWND window);
    void attachPlaybackWindow(HWND window);
    void attachPlaybackZrWindow(HWND window);
    void attachEventListWindow(HWND window);
    void attachEventListZrWindow(HWND window);

    VideoManagerPlus* getVideoManager(int index) const;
    ZRVideoManagerPlus* getZrVideoManager(int index) const;
    VideoManagerPlus* getCurrentVideoManager();
    ZRVideoManagerPlus* getCurrentZrVideoManager();
    VideoManagerPlus* getPlaybackVideoManager() const { return m_playbackPlayer; }
    ZRVideoManagerPlus* getPlaybackZrVideoManager() const { return m_playbackZrPlayer; }
    VideoManagerPlus* getEventListVideoManager() const { return m_eventListPlayer; }
    ZRVideoManagerPlus* getEventListZrVideoManager() const { return m_eventListZrPlayer; }
    int getSplitScreenMode() const { return m_splitMode; }
    QString getSelectedDeviceId();
    QString getSelectedDeviceName();
    int getSelectedWindow();
    QString getPlaybackDeviceId();
    bool isReplayPending() const { return m_replayPending; }
    void setReplayPending(bool pending) { m_replayPending = pending; }

    // Attach, play and stop in the grid (VnCoreAttach.cpp).
    void AttachDeviceAsync(QString deviceId, int index);
    void AttachDeviceList(std::vector<QString> deviceIds);
    void StopVideo(int index);
    void DelVideoPlayer(const int& index);
    void StopAll();
    void StopPlayback();
    void SetCurrentSplitScreenMode(int mode);
    void setSelectedWindow(int index);
    void setCurrentDevice(QString deviceId);
    void setPlayingFlag(const int& index, const bool& flag);
    bool getPlayingFlag(const int& index);
    void clearPlayingFlags();
    int _FindFreeManager(int index);
    bool isDeviceTurnedOff(QString deviceId);

    // Log-out, reconnection and shut-down (VnCoreLogout.cpp).
    // Answers 1 connected, 0 not connected, -1 when the state cannot be read.
    using NetworkProbe = std::function<int()>;
    void Logout();
    void onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E status);
    void ReplayVedioSD(const QString& deviceId, const int& window);
    void ReplayVedioZR(const QString& deviceId, const int& window);
    void slotReplayVedio();
    void stopReplayTimer();
    bool isNetworkConnected();
    bool IsConnectedToInternet();
    void setNetworkProbe(NetworkProbe probe);
    // The device a window waits for to come back, or empty.
    QString pendingReplayDevice(int window);
    void setReplayInterval(int ms) { m_replayIntervalMs = ms; }
    // Points both play registries at the replay entry points below; Initialize calls it.
    void installReplayHandlers();

private:
    friend class Base::CSingleton<VnCore>;
    VnCore();

    // False for anything but a grid cell; logs indexes that name no window at all.
    static bool isGridCell(int index, const char* operation);
    void connectGridPlayers(VideoManagerPlus* sdkPlayer, ZRVideoManagerPlus* zrPlayer);
    void startSdkPlay(const QString& deviceId, int index, const QString& shareId);
    void insertPlayDeviceRow(const QString& deviceId, int index);
    static QString currentPhone();

    std::unique_ptr<QThreadPool> m_singleTaskPool;
    QMutex m_selectionMutex;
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
    bool m_playingFlags[kGridCells] = {};
    QMutex m_flagMutex;
    VideoManagerPlus* m_playbackPlayer = nullptr;
    ZRVideoManagerPlus* m_playbackZrPlayer = nullptr;
    QString m_playbackDeviceId;
    QString m_playbackDeviceName;
    std::atomic<bool> m_replayPending { false };

    // Log-out, reconnection and shut-down (VnCoreLogout.cpp).
    bool replayStillWanted(const QString& deviceId, int window);
    void replayInWindow(const QString& deviceId, int window, bool secondPlatform);
    void cancelReplay(int window);
    std::map<int, QString> m_replayDevices; // window -> device waiting to come back; GUI thread
    std::map<int, std::unique_ptr<QTimer>> m_zrReplayTimers;
    int m_replayIntervalMs = 600000;
    QMutex m_probeMutex;
    NetworkProbe m_networkProbe;
};
