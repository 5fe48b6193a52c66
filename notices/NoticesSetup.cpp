#include "NoticesSetup.h"

#include <QResource>

static void initNoticePictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(notices_pictures);
    Q_INIT_RESOURCE(store_pictures);
    Q_INIT_RESOURCE(store_checkbox_pictures);
}

namespace notices {

void InitResources()
{
    initNoticePictures();
}

} // namespace notices
