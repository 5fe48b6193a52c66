#pragma once

#include "provider/mediaengine/WindowHandle.h"

#include <memory>

class VideoManagerPlus;
class ZRVideoManagerPlus;

// What the video area asks of the media core: the split mode and the binding
// of its cells' surfaces to the players of their windows. The client's is the
// process-wide core; a test gives the area its own. GUI thread only.
class VideoAreaCore {
public:
    virtual ~VideoAreaCore() = default;

    virtual int splitScreenMode() = 0;
    // Reports the new mode on the hub before it returns; a raise the grid
    // makes is stored but not counted as the user's choice.
    virtual void setSplitScreenMode(int mode) = 0;
    virtual void attachWindow(int index, HWND window) = 0;
    virtual void attachZrWindow(int index, HWND window) = 0;
    virtual void attachPlaybackWindow(HWND window) = 0;
    virtual void attachPlaybackZrWindow(HWND window) = 0;
    virtual VideoManagerPlus* videoManager(int index) = 0;
    virtual ZRVideoManagerPlus* zrVideoManager(int index) = 0;
    virtual VideoManagerPlus* playbackVideoManager() = 0;
    virtual ZRVideoManagerPlus* playbackZrVideoManager() = 0;

    // The process-wide media core.
    static std::unique_ptr<VideoAreaCore> processCore();
};
