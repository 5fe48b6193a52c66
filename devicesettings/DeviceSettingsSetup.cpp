#include "DeviceSettingsSetup.h"

#include <QResource>

static void initDeviceSettingsPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(devicesettings_pictures);
    Q_INIT_RESOURCE(devicesettings_loading_pictures);
}

namespace devicesettings {

void InitResources()
{
    initDeviceSettingsPictures();
}

} // namespace devicesettings
