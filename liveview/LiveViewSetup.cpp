#include "LiveViewSetup.h"

#include <QResource>

static void initLiveViewPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(livecontrols_pictures);
    Q_INIT_RESOURCE(livecontrols_video_pictures);
    Q_INIT_RESOURCE(livecontrols_focus_pictures);
}

namespace liveview {

void InitResources()
{
    initLiveViewPictures();
}

} // namespace liveview
