// The device settings window over the main window, opened as the device
// menu opens it, for an SDK camera and a second-platform camera, each in view
// and in edit mode. The cache holds the demo account's cameras as a login
// leaves them; the second-platform details come from a demo cloud.
#include "Gallery.h"

#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/WgtSettingsMain.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "tests/support/DemoCloudFixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QScreen>

namespace {

QJsonObject entryOf(const QJsonArray& list, const char* key, const QString& value)
{
    for (const QJsonValue& entry : list) {
        if (entry.toObject().value(QLatin1String(key)).toString() == value)
            return entry.toObject();
    }
    return {};
}

// The camera's record as the data core caches it for the demo account; false without a demo cloud.
bool cacheCamera(const GalleryContext& context, const QString& deviceId)
{
    vntest::DemoCloudFixture* cloud = context.cloud();
    if (!cloud)
        return false;
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(context.demoPhone());
    login.setToken(cloud->currentToken(context.demoPhone()));
    const QJsonObject fixture = context.fixture();
    CameraInfo info;
    info.deviceId = deviceId;
    const QJsonObject sdk = entryOf(
        fixture.value(QStringLiteral("sdk")).toObject().value(QStringLiteral("devices")).toArray(), "deviceId", deviceId);
    if (!sdk.isEmpty()) {
        info.factoryType = 0;
        info.name = sdk.value(QStringLiteral("name")).toString();
        info.displayId = sdk.value(QStringLiteral("displayId")).toString();
        info.shareStatus = sdk.value(QStringLiteral("shareStatus")).toString();
        info.cameraType = sdk.value(QStringLiteral("config")).toObject().value(QStringLiteral("cameraType")).toString();
    } else {
        const QJsonObject zr = entryOf(fixture.value(QStringLiteral("devices")).toArray(), "macId", deviceId);
        if (zr.isEmpty())
            return false;
        info.factoryType = 3;
        info.name = zr.value(QStringLiteral("name")).toString();
        info.jwtoken = zr.value(QStringLiteral("jwtoken")).toString();
        info.baseUrl = zr.value(QStringLiteral("dcsUrl")).toString().replace(QStringLiteral("{root}"), cloud->root());
    }
    SetCameraInfo(deviceId, info);
    return true;
}

Gallery::Scene settingsScene(const QString& deviceId, bool editing)
{
    return [deviceId, editing](const GalleryContext& context) {
        if (!cacheCamera(context, deviceId))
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
