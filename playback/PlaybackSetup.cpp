#include "PlaybackSetup.h"

#include <QResource>

static void initPlaybackPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(playback_pictures);
    Q_INIT_RESOURCE(playback_video_pictures);
    Q_INIT_RESOURCE(alarm_player_pictures);
    Q_INIT_RESOURCE(alarm_page_pictures);
}

namespace playback {

void InitResources()
{
    initPlaybackPictures();
}

} // namespace playback
