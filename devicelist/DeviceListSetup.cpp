#include "DeviceListSetup.h"

#include <QResource>

static void initDeviceListPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(devicelist_menu_pictures);
    Q_INIT_RESOURCE(devicelist_video_pictures);
    Q_INIT_RESOURCE(devicelist_lanplay_pictures);
    Q_INIT_RESOURCE(devicelist_apps_pictures);
}

namespace devicelist {

void InitResources()
{
    initDeviceListPictures();
}

} // namespace devicelist
