/*
 * Keeps one shared record per video window in a map keyed by window index, plus one separate
 * global record for the playback window and an atomic view mode. A single recursive mutex guards
 * the map and the global record. Helpers that already hold it, such as SetLivePlaybackFlag and
 * SetLivePlayStatus, can call withInfo or SetGlobalPlaybackState, which lock again. Records are
 * handed out as shared pointers, so a caller keeps its record even after it leaves the map. The
 * view mode decides how playback marks and play status are split between window records and the
 * global record.
 */
#include "VideoLiveInfo.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

constexpr int kPlayingState = 3;
constexpr int kPlaybackWindow = -1;

// Recursive because locked paths re-enter other locked functions. The function-local static is
// built on first use, whichever thread calls first.
std::recursive_mutex& registryMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::map<int, VideoLiveInfoPtr>& liveInfos()
{
    static std::map<int, VideoLiveInfoPtr> infos;
    return infos;
}

// Never stored in the map, so map iteration, lookups and ClearVideoLiveInfos do not see or touch
// it.
_ZR_VIDEO_LIVE_INFO& globalInfo()
{
    static _ZR_VIDEO_LIVE_INFO info;
    return info;
}

// Atomic so GetVideoViewMode can read it without the mutex. Writers still take the lock so the
// mode cannot change between the reads inside SetLivePlaybackFlag or SetLivePlayStatus.
std::atomic<int> g_viewMode { 0 };

using Lock = std::lock_guard<std::recursive_mutex>;

// The caller must hold registryMutex. Unlike the map's operator[], a lookup never inserts an empty
// entry for an unknown window.
VideoLiveInfoPtr findInfo(int window)
{
    auto it = liveInfos().find(window);
    return it == liveInfos().end() ? nullptr : it->second;
}

template <typename Fn> void withInfo(int window, Fn fn)
{
    Lock lock(registryMutex());
    if (VideoLiveInfoPtr info = findInfo(window))
        fn(*info);
}

// Example: IsLivePlaying(7) with no record for window 7 returns false, the none value, and creates
// nothing.
template <typename T, typename Fn> T readInfo(int window, Fn fn, T none)
{
    Lock lock(registryMutex());
    VideoLiveInfoPtr info = findInfo(window);
    return info ? fn(*info) : none;
}

// The map is ordered by key, so among windows -2, -1 and 0 to 15 the lowest index wins. The caller
// holds the lock.
VideoLiveInfoPtr firstWithDevice(const QString& id)
{
    for (const auto& [window, info] : liveInfos())
        if (info->deviceId.load() == id)
            return info;
    return nullptr;
}

} // namespace

VideoLiveInfoPtr GetVideoLiveInfo(int window)
{
    Lock lock(registryMutex());
    // operator[] inserts a null pointer for a new key, which is then filled. The stored
    // windowIndex therefore always equals its map key.
    VideoLiveInfoPtr& info = liveInfos()[window];
    if (!info) {
        info = std::make_shared<_ZR_VIDEO_LIVE_INFO>();
        info->windowIndex = window;
    }
    return info;
}

std::vector<VideoLiveInfoPtr> GetAllVideoLiveInfos()
{
    Lock lock(registryMutex());
    std::vector<VideoLiveInfoPtr> all;
    for (const auto& [window, info] : liveInfos())
        all.push_back(info);
    return all;
}

// One of only two setters that create a missing record, so a device id can be set before any other
// state exists.
void SetLiveDeviceId(int window, const QString& id)
{
    Lock lock(registryMutex());
    VideoLiveInfoPtr& info = liveInfos()[window];
    if (!info) {
        info = std::make_shared<_ZR_VIDEO_LIVE_INFO>();
        info->windowIndex = window;
    }
    info->deviceId = id;
}

QString GetVideoLiveDeviceId(int window)
{
    return readInfo<QString>(
        window, [](const _ZR_VIDEO_LIVE_INFO& i) { return i.deviceId.load(); }, QString());
}

void SetLivePlayState(int window, bool playing)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.playing = playing; });
}

bool IsLivePlaying(int window)
{
    return readInfo<bool>(
        window, [](const _ZR_VIDEO_LIVE_INFO& i) { return i.playing.load(); }, false);
}

void SetLiveRecordState(int window, bool recording)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.recording = recording; });
}

bool GetLiveRecordState(int window)
{
    return readInfo<bool>(
        window, [](const _ZR_VIDEO_LIVE_INFO& i) { return i.recording.load(); }, false);
}

void SetLiveTalkState(int window, bool talking)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.talking = talking; });
}

bool GetLiveTalkState(int window)
{
    return readInfo<bool>(
        window, [](const _ZR_VIDEO_LIVE_INFO& i) { return i.talking.load(); }, false);
}

void SetVideoLiveVolume(int window, int volume)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.volume = volume; });
}

void SetLivePlaybackSpeed(int window, int speed)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.speed = speed; });
}

void SetLiveTimelineType(int window, int type)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.timelineType = type; });
}

// Mode 0 gives the mark to the window and clears the global mark. Mode 1 stores the value globally
// and sets the window's mark to 1. Any other mode changes nothing.
void SetLivePlaybackFlag(int window, int value)
{
    Lock lock(registryMutex());
    const int mode = g_viewMode.load();
    if (mode == 0) {
        withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.playbackMark = value; });
        globalInfo().playbackMark = 0;
    } else if (mode == 1) {
        globalInfo().playbackMark = value;
        withInfo(window, [](_ZR_VIDEO_LIVE_INFO& i) { i.playbackMark = 1; });
    }
}

// Example in mode 1 with global mark 1: window -1 sets the global state; window 3 updates only if
// its own mark is 0. With global mark 0 the window always takes the status.
void SetLivePlayStatus(int window, int status)
{
    Lock lock(registryMutex());
    const int mode = g_viewMode.load();
    const int globalMark = globalInfo().playbackMark;
    if (mode == 1 && globalMark == 0) {
        withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.playStatus = status; });
    } else if (mode == 1 && globalMark == 1 && window == kPlaybackWindow) {
        SetGlobalPlaybackState(status);
    } else if (mode == 0 || (mode == 1 && globalMark == 1)) {
        // Grid cells that keep playing behind the playback page report for
        // themselves; they must not overwrite the playback window's state.
        withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) {
            if (i.playbackMark == 0)
                i.playStatus = status;
        });
    }
}

int GetLivePlayState(int window)
{
    return readInfo<int>(
        window, [](const _ZR_VIDEO_LIVE_INFO& i) { return i.playStatus.load(); }, 0);
}

void SetLiveReservedFlag1(int window, bool value)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.reservedFlag1 = value; });
}

void SetLiveReservedFlag2(int window, bool value)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.reservedFlag2 = value; });
}

void SetLiveReservedValue(int window, int value)
{
    withInfo(window, [&](_ZR_VIDEO_LIVE_INFO& i) { i.reservedValue = value; });
}

// A match that is not playing still writes its key into *window but returns false, so the return
// value alone cannot tell "absent" from "stopped".
bool FindVideoLiveWindow(const QString& id, int* window)
{
    Lock lock(registryMutex());
    for (const auto& [key, info] : liveInfos()) {
        if (info->deviceId.load() == id) {
            if (window)
                *window = key;
            return info->playing;
        }
    }
    return false;
}

// Unlike FindVideoLiveWindow, this returns true for any match, whether it is playing or not.
bool FindVideoLiveWindowIndex(const QString& id, int* window)
{
    Lock lock(registryMutex());
    VideoLiveInfoPtr info = firstWithDevice(id);
    if (!info)
        return false;
    if (window)
        *window = info->windowIndex;
    return true;
}

bool IsDeviceRecording(const QString& id)
{
    Lock lock(registryMutex());
    VideoLiveInfoPtr info = firstWithDevice(id);
    return info && info->recording;
}

bool IsAnyLivePlaying()
{
    Lock lock(registryMutex());
    for (const auto& [window, info] : liveInfos())
        if (info->playing)
            return true;
    return false;
}

void RemoveVideoLiveInfo(int window)
{
    Lock lock(registryMutex());
    auto it = liveInfos().find(window);
    if (it == liveInfos().end())
        return;
    // Only these flags are reset. deviceId, playStatus and volume keep their last values for
    // anyone still holding the pointer.
    _ZR_VIDEO_LIVE_INFO& info = *it->second;
    info.playing = false;
    info.recording = false;
    info.reservedFlag1 = false;
    info.talking = false;
    info.reservedFlag2 = false;
    info.muted = true;
    liveInfos().erase(it);
}

// Unlike RemoveVideoLiveInfo, this leaves the records' flags as they are, so holders see their
// last state. The global record stays.
void ClearVideoLiveInfos()
{
    Lock lock(registryMutex());
    liveInfos().clear();
}

// The record is returned by value while the lock is held, so setters called afterwards do not
// change the caller's copy.
_ZR_VIDEO_LIVE_INFO GetGlobalLiveInfo()
{
    Lock lock(registryMutex());
    return globalInfo();
}

void SetGlobalRecordState(bool recording)
{
    Lock lock(registryMutex());
    globalInfo().recording = recording;
}

void SetGlobalMuteState(bool muted)
{
    Lock lock(registryMutex());
    globalInfo().muted = muted;
}

void SetGlobalLiveVolume(int volume)
{
    Lock lock(registryMutex());
    globalInfo().volume = volume;
}

void SetGlobalPlaybackSpeed(int speed)
{
    Lock lock(registryMutex());
    globalInfo().speed = speed;
}

void SetGlobalPlaybackDeviceId(const QString& id)
{
    Lock lock(registryMutex());
    globalInfo().deviceId = id;
}

void SetGlobalPlaybackState(int state)
{
    Lock lock(registryMutex());
    globalInfo().playStatus = state;
    // playing is derived from the state: true only when it equals kPlayingState, and false for
    // every other state.
    globalInfo().playing = state == kPlayingState;
}

bool IsPlaybackDevicePlaying(const QString& id)
{
    Lock lock(registryMutex());
    return globalInfo().playing && globalInfo().deviceId.load() == id;
}

void SetVideoViewMode(int mode)
{
    Lock lock(registryMutex());
    g_viewMode = mode;
}

int GetVideoViewMode()
{
    return g_viewMode.load();
}
