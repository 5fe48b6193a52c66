/*
 * Supplies the process's EventListCore, backed by the VnCore singleton. MediaEventListCore
 * forwards each call to VnCore. Calls that need an event-list player first check that VnCore has
 * made the SDK manager or the second-platform manager, and do nothing otherwise. media() returns
 * one instance, built on first use.
 */
#include "EventListCore.h"

#include "devicerecords/CameraInfoCache.h"
#include "foundation/VmsCtrlStatus.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/VnPlaybackVideoMgr.h"
#include "media/ZRVideoManagerPlus.h"

namespace {

class MediaEventListCore : public EventListCore {
public:
    // Until the media core has made its players there is nothing to play or stop.
    void attachEventListWindow(HWND window) override
    {
        if (sdkReady())
            core().attachEventListWindow(window);
    }
    void attachEventListZrWindow(HWND window) override
    {
        if (zrReady())
            core().attachEventListZrWindow(window);
    }
    void AttachEventListDevice(const QString& deviceId, qint64 startMs, qint64 endMs) override
    {
        if (sdkReady())
            core().AttachEventListDevice(deviceId, startMs, endMs);
    }
    void AttachZrEventListDevice(const QString& deviceId, qint64 startMs, qint64 endMs, const QString& url) override
    {
        if (zrReady())
            core().AttachZrEventListDevice(deviceId, startMs, endMs, url);
    }
    void stopEventListVideo() override
    {
        if (sdkReady())
            core().stopEventListVideo();
    }
    void stopEventListZrVideo() override
    {
        if (zrReady())
            core().stopEventListZrVideo();
    }
    void closeEventListZrVideo() override
    {
        if (zrReady())
            core().closeEventListZrVideo();
    }
    // Volume and mute are passed on without any readiness check.
    void slotChangeVolumeEventList(int volume) override { core().slotChangeVolumeEventList(volume); }
    void slotMuteStateChange(int window, bool mute) override { core().slotMuteStateChange(window, mute); }
    // Type 0 goes to the SDK manager and type 3 to the second-platform manager. Any other type
    // does nothing, as does a matching type whose manager has not been made yet.
    void pausePlay(int factoryType) override
    {
        if (factoryType == 0 && sdkReady())
            core().getEventListVideoManager()->PausePlay();
        else if (factoryType == 3 && zrReady())
            core().getEventListZrVideoManager()->pausePlay();
    }
    void resumePlay(int factoryType) override
    {
        if (factoryType == 0 && sdkReady())
            core().getEventListVideoManager()->ResumePlay();
        else if (factoryType == 3 && zrReady())
            core().getEventListZrVideoManager()->resumePlay();
    }
    // Speed goes to VnPlaybackVideoMgr, not to VnCore, after being cast to VIDEO_SPEED.
    void changeVideoSpeed(int speed) override
    {
        Base::CSingleton<VnPlaybackVideoMgr>::Instance().slotChangeVideoSpeed(VIDEO_SPEED(speed));
    }
    QString getSelectedDeviceId() override { return core().getSelectedDeviceId(); }
    int factoryType(const QString& deviceId) override { return GetCameraFactoryType(deviceId); }
    int homeMenuId() override { return Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId; }
    // These getters can return null before the media core has made its players.
    VideoManagerPlus* eventListPlayer() override { return core().getEventListVideoManager(); }
    ZRVideoManagerPlus* eventListZrPlayer() override { return core().getEventListZrVideoManager(); }

private:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    // Readiness is checked afresh at every call, so calls start to work as soon as the manager
    // exists.
    static bool sdkReady() { return core().getEventListVideoManager() != nullptr; }
    static bool zrReady() { return core().getEventListZrVideoManager() != nullptr; }
};

} // namespace

EventListCore& EventListCore::media()
{
    // A function-local static, initialised once (thread-safe since C++11) and living until the
    // process exits.
    static MediaEventListCore core;
    return core;
}
