// The device lists: the organisation tree with devices in each state, each
// menu opened as the user opens it, and the tip of a group too large for the grid.
#include "Gallery.h"

#include "datacore/ModelStore.h"
#include "devicelist/GroupPlayback.h"
#include "devicelist/PopupDeviceListFeature.h"
#include "devicelist/PopupFollowFeature.h"
#include "devicelist/PopupGroupFeature.h"
#include "devicelist/PopupInspectionFeature.h"
#include "devicelist/WgtSelectOrganization.h"
#include "devicerecords/CameraInfoCache.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "media/VideoLiveInfo.h"
#include "uikit/WgtPopup.h"

#include <QApplication>
#include <QJsonArray>
#include <QMouseEvent>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The demo account's devices as the data core caches them after a login:
// Lobby plays in the grid, Garage is offline, Office switched off by hand,
// Neighbour Door shared by another account.
std::vector<CameraInfo> demoDevices(const GalleryContext& context)
{
    const QString phone = context.demoPhone();
    std::vector<CameraInfo> devices;
    const QJsonObject sdk = context.fixture().value(QStringLiteral("sdk")).toObject();
    for (const QJsonValue& value : sdk.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.contains(QStringLiteral("owner")))
            continue;
        CameraInfo info;
        info.factoryType = 0;
        info.deviceId = entry.value(QStringLiteral("deviceId")).toString();
        info.name = entry.value(QStringLiteral("name")).toString();
        info.shareStatus = entry.value(QStringLiteral("shareStatus")).toString();
        info.status = entry.value(QStringLiteral("switchedOff")).toBool()
            ? 7
            : (entry.value(QStringLiteral("online")).toBool() ? 1 : 0);
        devices.push_back(info);
    }
    for (const QJsonValue& value : context.fixture().value(QStringLiteral("devices")).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("owner")).toString() != phone)
            continue;
        CameraInfo info;
        info.factoryType = 3;
        info.deviceId = entry.value(QStringLiteral("macId")).toString();
        info.name = entry.value(QStringLiteral("name")).toString();
        info.status = 1;
        devices.push_back(info);
    }
    return devices;
}

// Fills the page's tree with the demo devices as a login leaves them; Lobby plays in window 0.
void fillWithDemoDevices(WgtSelectOrganization* page, const GalleryContext& context)
{
    const std::vector<CameraInfo> devices = demoDevices(context);
    ClearCameraInfo();
    for (const CameraInfo& info : devices)
        SetCameraInfo(info.deviceId, info);
    ClearVideoLiveInfos();
    SetLiveDeviceId(0, QStringLiteral("sdk-demo-0001"));
    SetLivePlayState(0, true);
    auto* model = new ModelStore(page);
    model->AppendItems(QModelIndex(), devices, 0);
    page->treeView()->setModel(model);
    page->treeView()->expandAll();
}

// A side panel with the organisation page over the demo devices, at the top left of the screen.
WgtSelectOrganization* organisationPage(Shot& shot, const GalleryContext& context)
{
    auto* panel = shot.add(new QWidget);
    panel->setObjectName(QStringLiteral("SidePanel"));
    panel->setStyleSheet(QStringLiteral("QWidget#SidePanel{background:#FFFFFF;}"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new WgtSelectOrganization(panel);
    layout->addWidget(page);
    fillWithDemoDevices(page, context);
    panel->resize(280, 300);
    panel->move(0, 0);
    panel->show();
    return page;
}

// Opens a row's menu as a right press on it does.
Gallery::Scene menuOnRow(const QString& deviceId)
{
    return [deviceId](const GalleryContext& context) {
        Shot shot;
        WgtSelectOrganization* page = organisationPage(shot, context);
        QTreeView* tree = page->treeView();
        auto* model = static_cast<ModelStore*>(tree->model());
        const QModelIndex row = deviceId.isEmpty() ? model->index(0, 0) : model->findDevice(deviceId);
        const QPoint at = tree->visualRect(row).center() + QPoint(30, 0);
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &press);
        for (QWidget* popup : page->findChildren<QWidget*>()) {
            if (popup->isWindow() && popup->isVisible())
                shot.add(popup);
        }
        return shot;
    };
}

template <typename Menu> Shot menuAlone(const QModelIndex& row = QModelIndex())
{
    auto popup = std::make_unique<WgtPopup<Menu>>(nullptr, WgtSelectOrganization::kShadowWidth);
    popup->content()->setIndex(row);
    popup->resize(popup->content()->size() + QSize(10, 10));
    popup->move(40, 40);
    return Shot::of(std::move(popup));
}

// A follow group with two cameras, as a follow tree would hold it.
class FollowGroup : public ModelTree<FollowTreeItem> {
public:
    explicit FollowGroup(QObject* parent)
        : ModelTree(parent)
    {
        FollowTreeItem group;
        group.info.kind = 1;
        FollowTreeItem& added = appendItem(m_root, nullptr, group);
        for (const char* id : { "sdk-demo-0001", "zr-demo-0001" }) {
            FollowTreeItem device;
            device.info.deviceId = QString::fromLatin1(id);
            appendItem(added.children, &added, device);
        }
    }
};

} // namespace

void addDevicelistScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("devicelist");
    gallery.add(folder, QStringLiteral("VornVmsClient-device-tree"), [](const GalleryContext& context) {
        Shot shot;
        // No window manager runs under Xvfb to maximise a window: it is given the screen.
        auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
        window->showMaximized();
        window->setGeometry(QApplication::primaryScreen()->geometry());
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        fillWithDemoDevices(window->findChild<WgtSelectOrganization*>(), context);
        return shot;
    });
    gallery.add(folder, QStringLiteral("WgtSelectOrganization-devices"), [](const GalleryContext& context) {
        Shot shot;
        organisationPage(shot, context);
        return shot;
    });
    gallery.add(folder, QStringLiteral("PopupDeviceFeature-on-device"), menuOnRow(QStringLiteral("sdk-demo-0002")));
    gallery.add(folder, QStringLiteral("PopupStoreFeature-on-store"), menuOnRow(QString()));
    gallery.add(folder, QStringLiteral("PopupDeviceListFeature"),
        [](const GalleryContext&) { return menuAlone<PopupDeviceListFeature>(); });
    gallery.add(folder, QStringLiteral("PopupInspectionFeature"),
        [](const GalleryContext&) { return menuAlone<PopupInspectionFeature>(); });
    gallery.add(folder, QStringLiteral("PopupGroupFeature"), [](const GalleryContext& context) {
        ModelStore model;
        model.AppendItems(QModelIndex(), demoDevices(context), 0);
        return menuAlone<PopupGroupFeature>(model.index(0, 0));
    });
    gallery.add(folder, QStringLiteral("PopupFollowFeature"), [](const GalleryContext&) {
        FollowGroup model(nullptr);
        return menuAlone<PopupFollowFeature>(model.index(0, 0));
    });
    gallery.add(folder, QStringLiteral("GroupPlayback-tip"), [](const GalleryContext& context) {
        Shot shot;
        WgtSelectOrganization* page = organisationPage(shot, context);
        GroupPlayback::tellNotStarted(2, page->window());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("GroupPlaybackTip"))
                shot.add(widget);
        }
        return shot;
    });
}
