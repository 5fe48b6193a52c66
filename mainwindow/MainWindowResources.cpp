#include "MainWindowResources.h"

#include <QResource>

static void initMainWindowPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(title_pictures);
    Q_INIT_RESOURCE(logo_pictures);
    Q_INIT_RESOURCE(login_pictures);
    Q_INIT_RESOURCE(login_checkbox_pictures);
}

namespace mainwindow {

void InitResources()
{
    initMainWindowPictures();
}

} // namespace mainwindow
