/*
 * Adapts the process-wide VnCore singleton to the VideoAreaCore interface: every call fetches the
 * singleton anew and forwards to it, so an adapter holds no state and any number of them share one
 * core. processCore hands the caller a fresh adapter it owns.
 */
#include "VideoAreaCore.h"

#include "media/VnCore.h"

namespace {

class ProcessCore : public VideoAreaCore {
public:
    int splitScreenMode() override { return core().getSplitScreenMode(); }
    // Mode changes made through the area are tagged as coming from the client layout.
    void setSplitScreenMode(int mode) override { core().SetCurrentSplitScreenMode(mode, VnCore::LayoutOrigin::Client); }
    void attachWindow(int index, HWND window) override { core().attachWindow(index, window); }
    void attachZrWindow(int index, HWND window) override { core().attachZrWindow(index, window); }
    // A core whose players were never made (no start-up) has nothing to attach.
    void attachPlaybackWindow(HWND window) override
    {
        if (core().getPlaybackVideoManager())
            core().attachPlaybackWindow(window);
    }
    void attachPlaybackZrWindow(HWND window) override
    {
        if (core().getPlaybackZrVideoManager())
            core().attachPlaybackZrWindow(window);
    }
    VideoManagerPlus* videoManager(int index) override { return core().getVideoManager(index); }
    ZRVideoManagerPlus* zrVideoManager(int index) override { return core().getZrVideoManager(index); }
    // These getters may return null, which the attach guards above test for.
    VideoManagerPlus* playbackVideoManager() override { return core().getPlaybackVideoManager(); }
    ZRVideoManagerPlus* playbackZrVideoManager() override { return core().getPlaybackZrVideoManager(); }

private:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
};

} // namespace

std::unique_ptr<VideoAreaCore> VideoAreaCore::processCore()
{
    return std::make_unique<ProcessCore>();
}
