/*
 * Provides TimelineCore::media(), one function-local static MediaTimelineCore built on first use.
 * It forwards each timeline call to the VnCore singleton and reads the device's hour offset from
 * VnPlaybackVideoMgr.
 */
#include "TimelineCore.h"

#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/VnPlaybackVideoMgr.h"

namespace {

class MediaTimelineCore : public TimelineCore {
public:
    void stopPlaybackTimeline() override { core().stopPlaybackTimeline(); }
    void resumePlaybackTimeline() override { core().resumePlaybackTimeline(); }
    void seekPlaybackVideoTime(VnInt64 time, bool forward) override { core().seekPlaybackVideoTime(time, forward); }
    void StopPlayback() override { core().StopPlayback(); }
    void SetCurrentPlaybackDate(const QString& deviceId, const QDateTime& date, int storage) override
    {
        core().SetCurrentPlaybackDate(deviceId, date, storage);
    }
    QString getPlaybackDeviceId() override { return core().getPlaybackDeviceId(); }
    QString playbackWindowDeviceId() override
    {
        // Before the playback player exists, the result is an empty id.
        VideoManagerPlus* player = core().getPlaybackVideoManager();
        return player ? player->getDeviceId() : QString();
    }
    int deviceOffsetHours() override { return Base::CSingleton<VnPlaybackVideoMgr>::Instance().deviceOffsetHours(); }

private:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
};

} // namespace

TimelineCore& TimelineCore::media()
{
    static MediaTimelineCore core;
    return core;
}
