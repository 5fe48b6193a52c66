#pragma once

#include "LiveField.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// What one video window is doing. Records are shared: holders read and write
// fields through their pointer, so each field is accessed whole.
struct _ZR_VIDEO_LIVE_INFO {
    LiveField<int32_t> windowIndex { 0 };
    LiveField<bool> playing { false };
    LiveField<bool> recording { false };
    LiveField<bool> muted { true };
    LiveField<bool> reservedFlag1 { false };
    LiveField<bool> talking { false };
    LiveField<bool> reservedFlag2 { false };
    LiveField<int32_t> volume { 50 };
    LiveField<QString> deviceId;
    LiveField<int32_t> playbackMark { 0 };
    LiveField<int32_t> playStatus { 0 };
    LiveField<int32_t> reservedValue { 1 };
    LiveField<int32_t> speed { 2 };
    LiveField<int32_t> timelineType { 1 };
};

using VideoLiveInfoPtr = std::shared_ptr<_ZR_VIDEO_LIVE_INFO>;

// Per-window records (grid cells 0..15, playback -1, event list -2), one global
// record for the playback window and the view mode (0 live, 1 playback).
// Setters on a window without a record do nothing unless stated.
VideoLiveInfoPtr GetVideoLiveInfo(int window); // creates the record when absent
std::vector<VideoLiveInfoPtr> GetAllVideoLiveInfos();
void SetLiveDeviceId(int window, const QString& id); // creates the record when absent
QString GetVideoLiveDeviceId(int window);
void SetLivePlayState(int window, bool playing);
bool IsLivePlaying(int window);
void SetLiveRecordState(int window, bool recording);
bool GetLiveRecordState(int window);
void SetLiveTalkState(int window, bool talking);
bool GetLiveTalkState(int window);
void SetVideoLiveVolume(int window, int volume);
void SetLivePlaybackSpeed(int window, int speed);
void SetLiveTimelineType(int window, int type);
void SetLivePlaybackFlag(int window, int value);
void SetLivePlayStatus(int window, int status);
int GetLivePlayState(int window);
void SetLiveReservedFlag1(int window, bool value);
void SetLiveReservedFlag2(int window, bool value);
void SetLiveReservedValue(int window, int value);
// The first window (in index order) showing the device: its key and whether it plays.
bool FindVideoLiveWindow(const QString& id, int* window);
bool FindVideoLiveWindowIndex(const QString& id, int* window);
bool IsDeviceRecording(const QString& id);
bool IsAnyLivePlaying();
// Marks the record stopped for its holders, then drops it.
void RemoveVideoLiveInfo(int window);
void ClearVideoLiveInfos();

_ZR_VIDEO_LIVE_INFO GetGlobalLiveInfo();
void SetGlobalRecordState(bool recording);
void SetGlobalMuteState(bool muted);
void SetGlobalLiveVolume(int volume);
void SetGlobalPlaybackSpeed(int speed);
void SetGlobalPlaybackDeviceId(const QString& id);
void SetGlobalPlaybackState(int state);
bool IsPlaybackDevicePlaying(const QString& id);
void SetVideoViewMode(int mode);
int GetVideoViewMode();
