// vornvms-gallery OUTDIR [FILTER]: pictures of every window of the client in
// its main states, as PNG files under OUTDIR, one printed line per picture.
// Run it on a display (xvfb-run where there is none); FILTER picks the
// pictures whose "<folder>/<name>" contains it.
// vornvms-gallery --list [FILTER]: the pictures it would write, one a line.
#include "Gallery.h"

#include "app/VnApplication.h"
#include "uikit/WindowCompositing.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

// One function per UI folder, in <Folder>Scenes.cpp, adds that folder's scenes.
void addUikitScenes(Gallery& gallery);
void addDrawkitScenes(Gallery& gallery);
void addUikitPickerScenes(Gallery& gallery);
void addMainwindowScenes(Gallery& gallery);
void addUikitWebScenes(Gallery& gallery);
void addLiveviewScenes(Gallery& gallery);
void addLiveControlScenes(Gallery& gallery);
void addLivePageScenes(Gallery& gallery);
void addLoginScenes(Gallery& gallery);
void addPlaybackScenes(Gallery& gallery);
void addAlarmVideoScenes(Gallery& gallery);
void addNoticesScenes(Gallery& gallery);
void addStoreScenes(Gallery& gallery);
void addMainwindowWebScenes(Gallery& gallery);
void addDevicelistScenes(Gallery& gallery);
void addDevicelistSideScenes(Gallery& gallery);
void addDevicesettingsScenes(Gallery& gallery);
void addPreferencesScenes(Gallery& gallery);

namespace {

void addScenes(Gallery& gallery)
{
    addUikitScenes(gallery);
    addDrawkitScenes(gallery);
    addUikitPickerScenes(gallery);
    addMainwindowScenes(gallery);
    addUikitWebScenes(gallery);
    addLiveviewScenes(gallery);
    addLiveControlScenes(gallery);
    addLivePageScenes(gallery);
    addLoginScenes(gallery);
    addPlaybackScenes(gallery);
    addAlarmVideoScenes(gallery);
    addNoticesScenes(gallery);
    addStoreScenes(gallery);
    addMainwindowWebScenes(gallery);
    addDevicelistScenes(gallery);
    addDevicelistSideScenes(gallery);
    addDevicesettingsScenes(gallery);
    addPreferencesScenes(gallery);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vornvms-gallery OUTDIR [FILTER]\n       vornvms-gallery --list [FILTER]\n");
        return 2;
    }
    const bool listing = std::strcmp(argv[1], "--list") == 0;
    // Windows that touch the data folder never touch the user's own.
    QTemporaryDir home;
    if (!home.isValid() || !qputenv("VORNVMS_HOME", home.path().toLocal8Bit())) {
        std::fprintf(stderr, "vornvms-gallery: no temporary home folder\n");
        return 2;
    }
    // Web pages need it before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The client's own translations, style sheet and fonts.
    VnApplication app(argc, argv);
    // The gallery lays translucent windows over its backdrop itself, as a compositor would.
    WindowCompositing::force(true);

    const QString filter = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    Gallery gallery(listing ? QString() : QString::fromLocal8Bit(argv[1]), filter);
    addScenes(gallery);
    if (listing) {
        gallery.list();
        return 0;
    }
    return gallery.run();
}
