// The platform's pages in the main window, each as its entry opens it, with
// the demo account's login data and pages from a demo cloud.
#include "Gallery.h"

#include "cloud/ZRHttpData.h"
#include "datacore/ModelInspection.h"
#include "datacore/ModelStore.h"
#include "devicerecords/CameraInfoCache.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/PagePlaceholder.h"
#include "mainwindow/VornVmsClient.h"
#include "tests/support/DemoCloudFixture.h"
#include "uikit/SubscribingCustomerAnalysisDialog.h"
#include "uikit/WkeApiTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

#include <functional>

namespace {

constexpr int kPageWaitMs = 20000;

using Opener = std::function<void(VornVmsClient*, const GalleryContext&)>;

QJsonObject firstOf(const QJsonObject& object, const char* list)
{
    return object.value(QLatin1String(list)).toArray().first().toObject();
}

constexpr int kMoreAppsMenu = 3;

// The more-apps menu with the side list the user went on to, as the route to
// the list's pages leaves the window.
PagePlaceholder* sideListOfMoreApps(VornVmsClient* window, const char* list)
{
    window->titleWidget()->SetCurSelectIndex(kMoreAppsMenu);
    auto* sideList = window->findChild<PagePlaceholder*>(QLatin1String(list));
    sideList->show();
    return sideList;
}

// An entry of a side list of the more-apps menu, chosen.
void emitFrom(VornVmsClient* window, const char* list, void (PagePlaceholder::*signal)())
{
    emit(sideListOfMoreApps(window, list)->*signal)();
}

// The logged-in main window, filling the screen, after the opener: pages
// load while the opener runs, so the picture shows them ready.
Shot pageScene(const GalleryContext& context, const Opener& open)
{
    vntest::DemoCloudFixture* cloud = context.cloud();
    if (!cloud || !initWebEngine())
        return {};
    const QString phone = firstOf(context.fixture(), "accounts").value(QStringLiteral("phone")).toString();
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(phone);
    login.setToken(cloud->currentToken(phone));

    Shot shot;
    auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
    window->setGeometry(QApplication::primaryScreen()->geometry());
    window->show();
    window->titleWidget()->setLoggedInLook(phone);
    // A page that never comes would leave its error box waiting for a user.
    QTimer::singleShot(kPageWaitMs + 2000, window, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    open(window, context);
    letPagePaint(window);
    for (auto* dialog : window->findChildren<SubscribingCustomerAnalysisDialog*>())
        shot.add(dialog);
    return shot;
}

// The customer-analysis page after a double click on the demo account's first camera.
void analysisWithDevice(VornVmsClient* window, const GalleryContext& context)
{
    emitFrom(window, "m_pListWidget", &PagePlaceholder::signalAnalysis);
    const QJsonObject device = firstOf(context.fixture(), "devices");
    CameraInfo camera;
    camera.deviceId = device.value(QStringLiteral("macId")).toString();
    camera.displayId = camera.deviceId;
    camera.name = device.value(QStringLiteral("name")).toString();
    camera.factoryType = device.value(QStringLiteral("factoryType")).toInt();
    camera.status = 1;
    camera.cloudStatus = 1;
    camera.baseUrl = context.cloud()->root() + QStringLiteral("api");
    camera.jwtoken = device.value(QStringLiteral("jwtoken")).toString();
    SetCameraInfo(camera.deviceId, camera);
    ModelStore devices;
    devices.AppendItems(QModelIndex(), { camera }, 0);
    window->slotDeviceDoubleClick(devices.findDevice(camera.deviceId));
}

// The inspection page of the first SDK camera, as a double click in the inspection list opens it.
void inspection(VornVmsClient* window, const GalleryContext& context)
{
    const QJsonObject device = firstOf(context.fixture().value(QStringLiteral("sdk")).toObject(), "devices");
    CameraInfo camera;
    camera.deviceId = device.value(QStringLiteral("deviceId")).toString();
    camera.displayId = device.value(QStringLiteral("displayId")).toString();
    camera.name = device.value(QStringLiteral("name")).toString();
    camera.factoryType = 0;
    ModelInspection list;
    InspectionOrder order;
    order.devices = { camera };
    list.rebuild(order, 0);
    sideListOfMoreApps(window, "m_pInspectionWidget");
    window->slotDeviceNodeInspcDblClick(list.index(0, 0, list.index(0, 0)));
}

// The subscription dialog over the customer-analysis page, as the page asks for it.
void subscription(VornVmsClient* window, const GalleryContext& context)
{
    emitFrom(window, "m_pListWidget", &PagePlaceholder::signalAnalysis);
    window->onShowSubscribingDialog(context.cloud()->root() + QStringLiteral("h5/bmsdp/subscribe"));
    auto* dialog = window->findChild<SubscribingCustomerAnalysisDialog*>();
    if (!dialog)
        return;
    dialog->move(window->geometry().center() - dialog->rect().center());
    QEventLoop loaded;
    QObject::connect(dialog->webView(), &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    QTimer::singleShot(kPageWaitMs, &loaded, &QEventLoop::quit);
    loaded.exec();
}

} // namespace

void addMainwindowWebScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("mainwindow");
    const struct {
        const char* name;
        Opener open;
    } scenes[] = {
        { "VornVmsClient-web-member",
            [](VornVmsClient* window, const GalleryContext&) {
                emitFrom(window, "m_pListWidget", &PagePlaceholder::signalMemberManager);
            } },
        { "VornVmsClient-web-analysis", analysisWithDevice },
        { "VornVmsClient-web-assistant",
            [](VornVmsClient* window, const GalleryContext&) {
                emitFrom(window, "m_pListWidget", &PagePlaceholder::signalAsistants);
            } },
        { "VornVmsClient-web-manual", [](VornVmsClient* window, const GalleryContext&) { window->slotUserManual(); } },
        { "VornVmsClient-web-inspection", inspection },
        { "VornVmsClient-web-inspection-alarms",
            [](VornVmsClient* window, const GalleryContext&) {
                emitFrom(window, "m_pInspectionWidget", &PagePlaceholder::signalAlarmQuery);
            } },
        { "VornVmsClient-web-package-order",
            [](VornVmsClient* window, const GalleryContext&) {
                emitFrom(window, "m_pInspectionWidget", &PagePlaceholder::signalPackageOrdering);
            } },
        { "VornVmsClient-web-subscription", subscription },
    };
    for (const auto& scene : scenes) {
        const Opener open = scene.open;
        gallery.add(folder, QLatin1String(scene.name),
            [open](const GalleryContext& context) { return pageScene(context, open); });
    }
}
