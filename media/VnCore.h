#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/CSingleton.h"
#include "provider/mediaengine/WindowHandle.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class PlaybackVedioSDKManager;
class QThreadPool;
class VideoManagerPlus;
class VnCorePrivate;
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

    ~VnCore() override;

    // Start-up and window binding (VnCore.cpp).
    void Initialize();
    void UnIntialize();
    void createVideoManagers();
    // The recordings the start-up mended from what a crash left, each handed out once
    // (signalRecordingsMended says when there are some).
    QStringList takeMendedRecordings();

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
    VideoManagerPlus* getPlaybackVideoManager() const;
    ZRVideoManagerPlus* getPlaybackZrVideoManager() const;
    VideoManagerPlus* getEventListVideoManager() const;
    ZRVideoManagerPlus* getEventListZrVideoManager() const;
    int getSplitScreenMode() const;
    QString getSelectedDeviceId();
    QString getSelectedDeviceName();
    int getSelectedWindow();
    QString getPlaybackDeviceId();
    bool isReplayPending() const;
    void setReplayPending(bool pending);

    // Attach, play and stop in the grid (VnCoreAttach.cpp).
    void AttachDeviceAsync(QString deviceId, int index);
    void AttachDeviceList(std::vector<QString> deviceIds);
    void StopVideo(int index);
    void DelVideoPlayer(const int& index);
    void StopAll();
    void StopPlayback();
    // The playback window's player reached the end of its span.
    void onPlaybackSpanEnded();
    // Who asked for a layout: only the user's own choice counts as a usage
    // event, and a layout read back from the store is not written again.
    enum class LayoutOrigin { User, Client, Restored };
    void SetCurrentSplitScreenMode(int mode, LayoutOrigin origin = LayoutOrigin::User);
    // The cell the bar and the media commands act on; the current device
    // becomes whatever plays in it, nothing for an empty cell.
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
    // Ends every running recording of the grid and the playback window into its file; returns once
    // the files are closed. Any thread.
    void finishRecordings();
    void onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E status);
    void ReplayVedioSD(const QString& deviceId, const int& window);
    void ReplayVedioZR(const QString& deviceId, const int& window);
    void slotReplayVedio();
    void stopReplayTimer();
    bool isNetworkConnected();
    bool IsConnectedToInternet();

    // Playback and event-list windows (VnCorePlayback.cpp).
    void setPlaybackDevice(QString deviceId, QString deviceName, int storage);
    void SetCurrentPlaybackDate(QString deviceId, QDateTime date, int storage);
    void stopPlaybackTimeline();
    // Undoes stopPlaybackTimeline when nothing else moved the playback (a press on the strip without a drag).
    void resumePlaybackTimeline();
    void SetZRCurrentPlaybackTime(qint64 time, bool eventPlay);
    void seekPlaybackVideoTime(VnInt64 aTime, bool forward);
    // A copy: the date task replaces the day while the player's thread walks it.
    SpecificRegionList getSections();
    SpecificRegionList getEvents();
    QString getPlayingPlaybackDeviceId();
    QString getPlayingPlaybackDeviceName();
    void slotGetSectionAndEventListFinish(const SpecificRegionList& sections, const SpecificRegionList& events);
    // The playback day's sections could not be listed: the cell says playback failed, and choosing
    // the day or the camera again asks again.
    void slotSectionListFailed(VnInt64 dayStart);
    void AttachEventListDevice(QString deviceId, qint64 startTime, qint64 endTime);
    void AttachZrEventListDevice(QString deviceId, qint64 startTime, qint64 endTime, QString cloudUrl);
    void stopEventListVideo();
    void stopEventListZrVideo();
    void closeEventListZrVideo();

    // Playback and event-list operations that no page uses (VnCorePlaybackExtras.cpp).
    // Shows the event-list window loading for a device.
    void AttachRealPlayDevice(int playType, QString deviceId);
    // The playback window says the device has no cloud storage and the timeline empties.
    void sendSignalWhenNoCloudStorageVedio(QDateTime date);
    // Both only log what was asked; 0.
    int RequetEventList(QString url);
    int RequestRegionList(QString deviceId);

    // Media commands of the selected grid cell and of the playback and
    // event-list windows (VnCoreCommands.cpp). Recording starts answer -1
    // when another window records already.
    int ScreenRecord(bool start);
    void slotScreenShot();
    void slotChangeVolume(int volume);
    void slotMuteStateChange(int window, bool mute);
    void slotChangeVideoQuality(ZR_VIDEO_QUALITY_E quality);
    // The camera's stream quality as last known in this session, from its configuration or from
    // a change the core reported; -1 while not known. GUI thread (VnCoreQuality.cpp).
    int videoQualityOf(const QString& deviceId) const;
    void slotChangeVideoTimeLine(VIEW_TIMELINE_TYPE_E type);
    void slotChangePtz(PTZ_DIRECTION direction, bool pressed, bool isShortClick);
    void slotCall(bool on);
    void muteAllWindows();
    int ScreenRecordPlayBack(bool start);
    void slotScreenShotPlayBack();
    void slotChangeVolumePlayBack(int volume);
    void slotChangeVolumeEventList(int volume);
    void slotChangeVideoSpeedPlayBack(VIDEO_SPEED speed);
    int slotChangeEventVideoSpeed(int speed);
    void shotPlayStateChangePlayBack(bool play);

public: // for tests
    // Where "now" comes from for the playback rules; tests pin it.
    void setPlaybackClock(std::function<qint64()> nowMs);
    // The pause before a failed cell tries again, doubled after each attempt that
    // found the camera away or failed again, up to the longest.
    void setRetryPauses(int firstMs, int longestMs);
    void setNetworkProbe(NetworkProbe probe);
    // The one-thread pool that keeps calls into the player libraries in order.
    QThreadPool* singleTaskPool();
    // Points both play registries at the replay entry points; Initialize calls it.
    void installReplayHandlers();
    // The device a window waits for to come back, or empty.
    QString pendingReplayDevice(int window);
    PlaybackVedioSDKManager* playbackSdkManager();
    // The second-platform stretch being played.
    SPECIFIC_REGION currentStretch();

private:
    friend class Base::CSingleton<VnCore>;
    VnCore();

    // False for anything but a grid cell; logs indexes that name no window at all.
    static bool isGridCell(int index, const char* operation);
    void connectGridPlayers(int index, VideoManagerPlus* sdkPlayer, ZRVideoManagerPlus* zrPlayer);
    void startSdkPlay(const QString& deviceId, int index, const QString& shareId);
    void insertPlayDeviceRow(const QString& deviceId, int index);
    static QString currentPhone();
    // Selects a grid cell and makes its device the current one; callers have checked the index.
    void selectWindow(int index);
    void onPlayerDeviceChanged(QString deviceId);

    // Log-out, reconnection and shut-down (VnCoreLogout.cpp).
    bool replayStillWanted(const QString& deviceId, int window);
    void replayInWindow(const QString& deviceId, int window, bool secondPlatform);
    void cancelReplay(int window);
    int nextRetryPause(int window);
    // The cloud's answer whether a failed cell's camera is listed online; GUI thread.
    void onRetryLookup(int window, const QString& deviceId, bool online);

    // Playback and event-list windows (VnCorePlayback.cpp).
    void setPlayingPlaybackDevice(const QString& id, const QString& name);
    void resetPlaybackRecordAndSpeed();
    void playSdkPlaybackAt(const QString& id, qint64 time);
    void setZrPlaybackDate(const QString& deviceId, const QDateTime& date, int storage, bool keepTime);
    // The second-platform day: where its playback starts (5 minutes before the end of the
    // latest recording, or before now while it runs), where it ends, and whether t is recorded.
    qint64 zrPlaybackStartTime();
    qint64 zrPlaybackEndTime();
    bool isTimeInZrRecord(qint64 t);
    qint64 playbackNow();

    // Media commands (VnCoreCommands.cpp).
    void pushUsageRecord(const QString& eventId);
    int selectedKind();
    int playbackKind();
    // Hangs up the call of every grid cell that talks, by the kind of its camera; waits for
    // second-platform hang-ups.
    void hangUpGridCalls();
    void stopEverything();
    QString newSnapshotPath(const QString& deviceName);
    // The name of the camera the playback window plays, as the camera list has it now.
    QString playbackDeviceName();

    // Stream quality (VnCoreQuality.cpp). The first two run on the task pool.
    bool changeVideoQuality(const QString& deviceId, int quality);
    void readConfiguredQuality(const QString& deviceId);
    // From any thread: keeps, on the GUI thread, what a task of that session learnt.
    void noteVideoQuality(const QString& deviceId, int quality, int session);
    void tellQualityRefused(int session);
    void forgetVideoQualities();

    const std::unique_ptr<VnCorePrivate> d;
};
