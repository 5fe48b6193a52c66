// The device settings window over the main window, opened as the device
// menu opens it, for an SDK camera and a second-platform camera, each in view
// and in edit mode; the data core is logged in to the demo cloud as the demo
// account, so the page shows what a user sees.
#include "Gallery.h"

#include "cloud/ZRHttpData.h"
#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "devicesettings/WgtSettingsMain.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "tests/support/DemoCloudFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The demo account logged in once for all these scenes; false without a demo cloud.
bool loggedIn(const GalleryContext& context)
{
    static bool done = false;
    if (done)
        return true;
    vntest::DemoCloudFixture* cloud = context.cloud();
    if (!cloud)
        return false;
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(context.demoPhone());
    login.setToken(cloud->currentToken(context.demoPhone()));
    VnDataCore& core = Base::CSingleton<VnDataCore>::Instance();
    core.Initialize();
    core.slotLoginSuccess();
    done = QTest::qWaitFor(
        [&core] {
            return core.storeModel()->findDevice(QStringLiteral("zr-demo-0001")).isValid()
                && !core.isFetchingCapabilities();
        },
        20000);
    return done;
}

Gallery::Scene settingsScene(const QString& deviceId, bool editing)
{
    return [deviceId, editing](const GalleryContext& context) {
        if (!loggedIn(context))
            return Shot();
        Shot shot;
        auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
        window->setGeometry(QApplication::primaryScreen()->geometry());
        window->show();
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        window->slotShowSettings(deviceId.toStdString(), std::string(), std::string());
        auto* settings = window->findChild<WgtSettingsMain*>();
        if (!settings)
            return Shot();
        if (editing)
            settings->findChild<QPushButton*>(QStringLiteral("pBtn_ChangeName"))->click();
        shot.add(settings->window());
        return shot;
    };
}

} // namespace

void addDevicesettingsScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("devicesettings");
    gallery.add(folder, QStringLiteral("WgtSettingsMain-sdk-view"), settingsScene(QStringLiteral("sdk-demo-0001"), false));
    gallery.add(folder, QStringLiteral("WgtSettingsMain-sdk-edit"), settingsScene(QStringLiteral("sdk-demo-0001"), true));
    gallery.add(
        folder, QStringLiteral("WgtSettingsMain-second-platform-view"), settingsScene(QStringLiteral("zr-demo-0001"), false));
    gallery.add(
        folder, QStringLiteral("WgtSettingsMain-second-platform-edit"), settingsScene(QStringLiteral("zr-demo-0001"), true));
}
