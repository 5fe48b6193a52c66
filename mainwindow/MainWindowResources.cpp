#include "MainWindowResources.h"

#include <QResource>

static void initMainWindowPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(title_pictures);
    Q_INIT_RESOURCE(logo_pictures);
}

namespace mainwindow {

void InitResources()
{
    initMainWindowPictures();
}

} // namespace mainwindow
