#include "VideoCellSetup.h"

#include <QResource>

static void initVideoCellPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(videocell_pictures);
}

namespace videocell {

void InitResources()
{
    initVideoCellPictures();
}

} // namespace videocell
