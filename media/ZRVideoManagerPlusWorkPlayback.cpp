// Continuous playback of the playback window over the day's recorded sections.

#include "ZRVideoManagerPlusWork.h"

#include "MediaModule.h"
#include "PlayAppCode.h"
#include "PlaybackTimeline.h"
#include "VnCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "provider/logbase/LogBase.h"

using namespace mediamodule;

void ZRVideoManagerPlusWork::continueOverSections(unsigned flow)
{
    VnCore& core = Base::CSingleton<VnCore>::Instance();
    const SpecificRegionList sections = core.getSections();
    if (sections.empty()) {
        StopPlayer(false, flow);
        return;
    }
    // Factory type 2 would continue through the timeline manager; no device of this system has it.
    if (GetCameraFactoryType(core.getPlayingPlaybackDeviceId()) != kFactorySecondPlatform)
        return;
    IZRPlayer* player = m_player.load();
    const qint64 position = m_playbackStart.load() * 1000 + (player ? player->GetPlayTime() : 0);
    const PlaybackTimeline::Continuation next = PlaybackTimeline::continueAfter(sections, position);
    // Nothing plays on: a recording of it ends here, not when the user next looks.
    if (next.action != PlaybackTimeline::Continuation::Move)
        endRecording();
    switch (next.action) {
    case PlaybackTimeline::Continuation::Finish:
        report(flow, PLAY_STATUS_FINISHED, int(PLAY_APP_CODE_NO_RECORDING));
        break;
    case PlaybackTimeline::Continuation::Move:
        core.SetZRCurrentPlaybackTime(next.time, false);
        break;
    case PlaybackTimeline::Continuation::Nothing:
        break;
    }
}
