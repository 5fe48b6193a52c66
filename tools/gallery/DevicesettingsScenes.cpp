// The device settings window over the main window, opened as the device
// menu opens it, for an SDK camera and a second-platform camera, each in view
// and in edit mode, and over a main window at its first size. The cache holds the demo account's cameras as a login
// leaves them; the second-platform details come from a demo cloud. Then the
// pages behind the hidden tabs, each at the size the window gives its pages:
// the detection page drawn over a demo camera's picture, passenger flow,
// storage card and sensitivity.
#include "Gallery.h"

#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/WgtSettingsMain.h"
#include "devicesettings/pages/DetectEdit.h"
#include "devicesettings/pages/QDrawRegionWgt.h"
#include "devicesettings/pages/WgtDetectInfo.h"
#include "devicesettings/pages/WgtFloorEdit.h"
#include "devicesettings/pages/WgtPassengerFlowSetting.h"
#include "devicesettings/pages/WgtSensitivitySetting.h"
#include "devicesettings/pages/WgtStorageSetting.h"
#include "drawkit/scene/DrawScene.h"
#include "drawkit/tools/DrawTool.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "media/MgrDevThumbnail.h"
#include "tests/drawkit/SceneMouse.h"
#include "tests/support/DemoCloudFixture.h"
#include "uikit/QCalendarTimeEdit.h"
#include "uikit/SensitivitySlider.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QScreen>

namespace {

// Returns the first object in list whose key has the given string value, or an empty object when
// nothing matches; callers treat an empty result as not found.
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
    // cloud() starts the demo cloud the first time it is called and returns null when no port came
    // up; without it nothing is cached.
    vntest::DemoCloudFixture* cloud = context.cloud();
    if (!cloud)
        return false;
    // The login singleton gets the demo phone and that phone's current token, so later requests
    // run as the demo account.
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(context.demoPhone());
    login.setToken(cloud->currentToken(context.demoPhone()));
    const QJsonObject fixture = context.fixture();
    CameraInfo info;
    info.deviceId = deviceId;
    // SDK cameras are looked up by deviceId under "sdk"."devices"; a match gives factoryType 0,
    // and the name, display id, share status and the config's camera type come from that entry.
    const QJsonObject sdk
        = entryOf(fixture.value(QStringLiteral("sdk")).toObject().value(QStringLiteral("devices")).toArray(),
            "deviceId", deviceId);
    if (!sdk.isEmpty()) {
        info.factoryType = 0;
        info.name = sdk.value(QStringLiteral("name")).toString();
        info.displayId = sdk.value(QStringLiteral("displayId")).toString();
        info.shareStatus = sdk.value(QStringLiteral("shareStatus")).toString();
        info.cameraType = sdk.value(QStringLiteral("config")).toObject().value(QStringLiteral("cameraType")).toString();
    } else {
        // Otherwise the camera is looked up by macId in the top-level "devices"; the "{root}" in
        // its dcsUrl is replaced with the running cloud's root, so the window's requests reach the
        // demo cloud.
        const QJsonObject zr = entryOf(fixture.value(QStringLiteral("devices")).toArray(), "macId", deviceId);
        // Neither list knows the id: the scene then returns an empty Shot, which Gallery::render
        // reports as showing no window.
        if (zr.isEmpty())
            return false;
        info.factoryType = 3;
        info.name = zr.value(QStringLiteral("name")).toString();
        info.jwtoken = zr.value(QStringLiteral("jwtoken")).toString();
        info.baseUrl = zr.value(QStringLiteral("dcsUrl")).toString().replace(QStringLiteral("{root}"), cloud->root());
    }
    // The record is stored under deviceId, where the settings window looks it up when it opens.
    SetCameraInfo(deviceId, info);
    return true;
}

// The window over a main window of the given size, the whole screen when none is given.
Gallery::Scene settingsScene(const QString& deviceId, bool editing, QSize mainSize = QSize())
{
    // deviceId, editing and mainSize are captured by value because the scene runs later, inside
    // Gallery::render.
    return [deviceId, editing, mainSize](const GalleryContext& context) {
        if (!cacheCamera(context, deviceId))
            return Shot();
        Shot shot;
        // The main window has no parent, so the Shot takes ownership of it and deletes it after
        // the picture is taken.
        auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
        const QRect screen = QApplication::primaryScreen()->geometry();
        // The default mainSize is invalid, so the window covers the whole primary screen;
        // QSize(1200, 665) instead gives a 1200 x 665 window at the screen's top-left corner.
        window->setGeometry(mainSize.isValid() ? QRect(screen.topLeft(), mainSize) : screen);
        window->show();
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        // Opens the settings the way the device menu does, with empty strings for the two
        // remaining arguments.
        window->slotShowSettings(deviceId.toStdString(), std::string(), std::string());
        // The settings widget is searched for among all of the main window's descendants; if none
        // is found, the scene fails with an empty Shot.
        auto* settings = window->findChild<WgtSettingsMain*>();
        if (!settings)
            return Shot();
        // In edit mode the change-name button is clicked, as a user would, before the picture is
        // taken.
        if (editing)
            settings->findChild<QPushButton*>(QStringLiteral("pBtn_ChangeName"))->click();
        // The settings' top-level window is pictured as well; Shot::add owns it only when it has
        // no parent, so a window parented to the main window is deleted together with the main
        // window.
        shot.add(settings->window());
        return shot;
    };
}

// The room the settings window gives each of its pages.
const QSize kPageSize(812, 518);

// Reads the demo thumbnail that sits next to the executable; an unreadable file gives an empty
// array, so the picture stays blank instead of failing the scene.
QByteArray demoPictureBytes()
{
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_media/thumb.jpg")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page alone on the white ground of the window's page stack.
template <typename Page> Page* addPage(Shot& shot)
{
    // Only the white ground is added to the shot: it has no parent, so the shot owns it, and the
    // page dies with the ground because it is the ground's child.
    auto* ground = new QWidget();
    ground->setAutoFillBackground(true);
    QPalette white = ground->palette();
    white.setColor(QPalette::Window, Qt::white);
    ground->setPalette(white);
    ground->resize(kPageSize);
    auto* page = new Page(ground);
    page->resize(kPageSize);
    shot.add(ground);
    return page;
}

// The page asks the thumbnail manager for the camera's picture, which a
// manager capturing the demo cloud's picture gives it.
void showDemoPicture(WgtDetectInfo* page, const QString& deviceId)
{
    // Swaps in a local thumbnail manager whose two capture sources both return the demo bytes for
    // any camera, then puts the previous manager back before returning, because the local one is
    // destroyed at that point.
    VnDataCore& dataCore = Base::CSingleton<VnDataCore>::Instance();
    MgrDevThumbnail* before = dataCore.thumbnailManager();
    MgrDevThumbnail thumbnails;
    const QByteArray bytes = demoPictureBytes();
    const auto source = [bytes](const CameraInfo&) { return bytes; };
    thumbnails.setCaptureSources(source, source);
    dataCore.setThumbnailManager(&thumbnails);
    // A minimal record with factoryType 0 is cached under the id, and any record already there is
    // replaced, so the page finds the camera when it asks for the picture.
    CameraInfo camera;
    camera.deviceId = deviceId;
    camera.factoryType = 0;
    SetCameraInfo(deviceId, camera);
    page->setDeviceInfo(deviceId.toStdString(), std::string());
    page->refresh();
    // The capture tasks must finish, and the delivered picture must reach the page, before the
    // local manager is destroyed and the old one restored.
    thumbnails.waitForTasks();
    QCoreApplication::processEvents();
    dataCore.setThumbnailManager(before);
}

// Draws as the user does: a button arms the tool, presses place the points.
void drawWith(WgtDetectInfo* page, const char* button, const QList<QPointF>& points)
{
    // Clicking the named button arms the drawing tool, and SceneMouse sends mouse events to the
    // editor's scene.
    page->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    SceneMouse mouse(*page->editor()->scene());
    // When DrawTool::currentShape is 2 after arming, the shape is drawn by one drag from the first
    // point to the last, and any points in between are ignored.
    if (DrawTool::currentShape == 2) {
        mouse.drag(points.first(), points.last());
        return;
    }
    // Otherwise each point is placed by a move and a click, and a right-button press and release
    // at the last point ends the shape.
    for (const QPointF& at : points) {
        mouse.move(at);
        mouse.click(at);
    }
    mouse.press(points.last(), Qt::RightButton);
    mouse.release(points.last(), Qt::RightButton);
}

// A green detection area, a red shielding area, a red line and three floor labels.
Gallery::Scene detectScene(const char* tab, bool functionOn)
{
    // tab is a string literal with static storage, so capturing the pointer stays valid until the
    // scene runs.
    return [tab, functionOn](const GalleryContext&) {
        Shot shot;
        auto* page = addPage<WgtDetectInfo>(shot);
        showDemoPicture(page, QStringLiteral("sdk-demo-0001"));
        // The function switch is set before anything is drawn, so the "function-off" scene draws
        // its shapes with the function turned off.
        page->setFunctionEnabled(functionOn);
        drawWith(page, "m_pBtnAreaDraw", { { 150, 60 }, { 560, 70 }, { 600, 320 }, { 110, 330 } });
        drawWith(page, "m_pBtnShieldingAreaDraw", { { 420, 110 }, { 530, 110 }, { 530, 200 }, { 420, 200 } });
        drawWith(page, "m_pBtnLineDraw", { { 60, 345 }, { 620, 345 } });
        // Adds three floor labels with empty text at x 40 and y 280, 180 and 80.
        for (int floor = 0; floor < 3; ++floor)
            page->addFloorEdit(40, 280 - 100 * floor, QString());
        // Clears the selection so no shape shows its handles, and resets the drawing tool's shared
        // gesture state so it does not carry over into the next scene.
        page->editor()->scene()->clearSelection();
        DrawTool::resetGesture();
        // The tab is chosen only after drawing, because the drawing buttons belong to whichever
        // tab is shown while drawing.
        page->findChild<QPushButton*>(QString::fromLatin1(tab))->click();
        page->updateFunctionShade();
        return shot;
    };
}

void addSettingPageScenes(Gallery& gallery, const QString& folder)
{
    // Four views of the detection page, which differ in the tab clicked last and, for the last
    // one, in having the function switched off.
    gallery.add(folder, QStringLiteral("WgtDetectInfo-areas"), detectScene("m_pBtnDetectArea", true));
    gallery.add(folder, QStringLiteral("WgtDetectInfo-floors"), detectScene("m_pBtnTextSetting", true));
    gallery.add(folder, QStringLiteral("WgtDetectInfo-other"), detectScene("m_pBtnOtherSetting", true));
    gallery.add(folder, QStringLiteral("WgtDetectInfo-function-off"), detectScene("m_pBtnShieldingArea", false));
    gallery.add(folder, QStringLiteral("WgtPassengerFlowSetting-region"), [](const GalleryContext&) {
        Shot shot;
        auto* page = addPage<WgtPassengerFlowSetting>(shot);
        // If the demo picture cannot be read, loadFromData leaves the pixmap null and the region
        // is drawn without a picture.
        auto* region = page->findChild<QDrawRegionWgt*>(QStringLiteral("wgtDrawRegion"));
        QPixmap picture;
        picture.loadFromData(demoPictureBytes());
        region->setPicture(picture);
        region->setRegion(180, 260, 460, 560);
        page->findChild<QCheckBox*>(QStringLiteral("checkBoxOn"))->setChecked(true);
        page->findChild<QCalendarTimeEdit*>(QStringLiteral("editStartTime"))->setText(QStringLiteral("08:00"));
        page->findChild<QCalendarTimeEdit*>(QStringLiteral("editEndTime"))->setText(QStringLiteral("20:30"));
        return shot;
    });
    // The same page with nothing set: no picture, no region and default times.
    gallery.add(folder, QStringLiteral("WgtPassengerFlowSetting-waiting-picture"), [](const GalleryContext&) {
        Shot shot;
        addPage<WgtPassengerFlowSetting>(shot);
        return shot;
    });
    gallery.add(folder, QStringLiteral("WgtStorageSetting-card"), [](const GalleryContext&) {
        Shot shot;
        auto* page = addPage<WgtStorageSetting>(shot);
        page->setCardAvailable(true);
        // Capacities are passed in bytes; GiB is 1073741824, so 12.5 GiB is 13421772800 bytes.
        constexpr double GiB = 1024.0 * 1024 * 1024;
        page->updateCapacity(12.5 * GiB, 29.723 * GiB);
        page->setRecordModel(2);
        page->hideLoading();
        return shot;
    });
    // Differs from the card scene in its capacity values and record model, and in showing the
    // loading state rather than hiding it.
    gallery.add(folder, QStringLiteral("WgtStorageSetting-almost-full"), [](const GalleryContext&) {
        Shot shot;
        auto* page = addPage<WgtStorageSetting>(shot);
        page->setCardAvailable(true);
        constexpr double GiB = 1024.0 * 1024 * 1024;
        page->updateCapacity(2.25 * GiB, 29.723 * GiB);
        page->setRecordModel(3);
        page->showLoading();
        return shot;
    });
    gallery.add(folder, QStringLiteral("WgtStorageSetting-no-card"), [](const GalleryContext&) {
        Shot shot;
        // Only the card flag changes: the page is told that no card is present.
        addPage<WgtStorageSetting>(shot)->setCardAvailable(false);
        return shot;
    });
    // The sound slider is set to 2 and the motion slider to 3, so the picture shows two different
    // settings.
    gallery.add(folder, QStringLiteral("WgtSensitivitySetting"), [](const GalleryContext&) {
        Shot shot;
        auto* page = addPage<WgtSensitivitySetting>(shot);
        page->findChild<SensitivitySlider*>(QStringLiteral("sld_Sound"))->setValue(2);
        page->findChild<SensitivitySlider*>(QStringLiteral("sld_Motion"))->setValue(3);
        return shot;
    });
}

} // namespace

// Registers five settings-window scenes, for two cameras and three states, then adds the separate
// page scenes into the same "devicesettings" folder.
void addDevicesettingsScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("devicesettings");
    gallery.add(
        folder, QStringLiteral("WgtSettingsMain-sdk-view"), settingsScene(QStringLiteral("sdk-demo-0001"), false));
    gallery.add(
        folder, QStringLiteral("WgtSettingsMain-sdk-edit"), settingsScene(QStringLiteral("sdk-demo-0001"), true));
    gallery.add(folder, QStringLiteral("WgtSettingsMain-over-1200x665-window"),
        settingsScene(QStringLiteral("sdk-demo-0001"), false, QSize(1200, 665)));
    gallery.add(folder, QStringLiteral("WgtSettingsMain-second-platform-view"),
        settingsScene(QStringLiteral("zr-demo-0001"), false));
    gallery.add(folder, QStringLiteral("WgtSettingsMain-second-platform-edit"),
        settingsScene(QStringLiteral("zr-demo-0001"), true));
    addSettingPageScenes(gallery, folder);
}
