#pragma once

#include "provider/mediaengine/WindowHandle.h"

#include <QString>

class VideoManagerPlus;
class ZRVideoManagerPlus;

// What the pop-up player asks of the media core's event-list window (-2).
// The player holds the real core's calls by default; tests put a fake in
// their place.
class EventListCore {
public:
    virtual ~EventListCore() = default;

    // The one that reaches the process's media core.
    static EventListCore& media();

    virtual void attachEventListWindow(HWND window) = 0;
    virtual void attachEventListZrWindow(HWND window) = 0;
    virtual void AttachEventListDevice(const QString& deviceId, qint64 startMs, qint64 endMs) = 0;
    virtual void AttachZrEventListDevice(const QString& deviceId, qint64 startMs, qint64 endMs, const QString& url) = 0;
    virtual void stopEventListVideo() = 0;
    virtual void stopEventListZrVideo() = 0;
    virtual void closeEventListZrVideo() = 0;
    virtual void slotChangeVolumeEventList(int volume) = 0;
    virtual void slotMuteStateChange(int window, bool mute) = 0;
    // Pause and resume the event-list player of the factory type (0 SDK, 3 second platform).
    virtual void pausePlay(int factoryType) = 0;
    virtual void resumePlay(int factoryType) = 0;
    virtual void changeVideoSpeed(int speed) = 0;
    virtual QString getSelectedDeviceId() = 0;
    virtual int factoryType(const QString& deviceId) = 0;
    // The main window's current home-menu id.
    virtual int homeMenuId() = 0;
    virtual VideoManagerPlus* eventListPlayer() = 0;
    virtual ZRVideoManagerPlus* eventListZrPlayer() = 0;
};
