// The device lists: the organisation tree with devices in each state, each
// menu opened as the user opens it, the tip of a group too large for the
// grid, the device panel on its two tabs, the more-apps page, the store and
// inspection lists and the add-group window.
#include "DemoDevices.h"
#include "Gallery.h"

#include "datacore/ModelHistory.h"
#include "datacore/ModelInspection.h"
#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "devicelist/ExtraListWiget.h"
#include "devicelist/GroupPlayback.h"
#include "devicelist/HomeTabWidget.h"
#include "devicelist/InspectionListWidget.h"
#include "devicelist/PopupDeviceListFeature.h"
#include "devicelist/PopupFollowFeature.h"
#include "devicelist/PopupGroupFeature.h"
#include "devicelist/PopupInspectionFeature.h"
#include "devicelist/SettingWidget.h"
#include "devicelist/WgtAddGroup.h"
#include "devicelist/WgtHistory.h"
#include "devicelist/WgtSelectOrganization.h"
#include "devicerecords/CameraInfoCache.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "media/MgrDevThumbnail.h"
#include "media/VideoLiveInfo.h"
#include "uikit/EmptyList.h"
#include "uikit/WgtPopup.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A side panel with the organisation page over the demo devices, at the top left of the screen.
WgtSelectOrganization* organisationPage(Shot& shot, const GalleryContext& context)
{
    // The panel is handed to the shot, which keeps it. Its white background is limited by object
    // name, so child widgets keep their own styles.
    auto* panel = shot.add(new QWidget);
    panel->setObjectName(QStringLiteral("SidePanel"));
    panel->setStyleSheet(QStringLiteral("QWidget#SidePanel{background:#FFFFFF;}"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new WgtSelectOrganization(panel);
    layout->addWidget(page);
    // The tree is filled before the panel is sized and shown, so it lays out with the demo rows
    // already in place.
    fillWithDemoDevices(page, context);
    panel->resize(280, 300);
    panel->move(0, 0);
    panel->show();
    return page;
}

// Opens a row's menu as a right press on it does.
Gallery::Scene menuOnRow(const QString& deviceId)
{
    // The returned scene builds a fresh page each time it runs. An empty id picks the model's
    // first top-level row instead of searching for a device.
    return [deviceId](const GalleryContext& context) {
        Shot shot;
        WgtSelectOrganization* page = organisationPage(shot, context);
        QTreeView* tree = page->treeView();
        auto* model = static_cast<ModelStore*>(tree->model());
        const QModelIndex row = deviceId.isEmpty() ? model->index(0, 0) : model->findDevice(deviceId);
        const QPoint at = tree->visualRect(row).center() + QPoint(30, 0);
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // sendEvent delivers the right press synchronously, so any menu it opens already exists
        // when the loop below looks for it.
        QApplication::sendEvent(tree->viewport(), &press);
        // Only visible top-level widgets among the page's descendants are taken. This picks out an
        // opened menu window and leaves the page's ordinary child widgets behind.
        for (QWidget* popup : page->findChildren<QWidget*>()) {
            if (popup->isWindow() && popup->isVisible())
                shot.add(popup);
        }
        return shot;
    };
}

// Shows one menu type on its own, inside a popup frame that uses the organisation page's shadow
// width. row defaults to an invalid index for menus that need no row.
template <typename Menu> Shot menuAlone(const QModelIndex& row = QModelIndex())
{
    auto popup = std::make_unique<WgtPopup<Menu>>(nullptr, WgtSelectOrganization::kShadowWidth);
    popup->content()->setIndex(row);
    // The popup is made 10 pixels wider and taller than its content; for example, a 200x120 menu
    // gives a 210x130 popup.
    popup->resize(popup->content()->size() + QSize(10, 10));
    popup->move(40, 40);
    return Shot::of(std::move(popup));
}

// A follow group with two cameras, as a follow tree would hold it.
class FollowGroup : public ModelTree<FollowTreeItem> {
public:
    // Builds one group item (kind 1) directly under the root with two device items below it, so
    // index(0, 0) is the group row.
    explicit FollowGroup(QObject* parent)
        : ModelTree(parent)
    {
        FollowTreeItem group;
        group.info.kind = 1;
        // appendItem returns a reference to the stored item. Its children list and its address
        // serve as the parent for the devices added next.
        FollowTreeItem& added = appendItem(m_root, nullptr, group);
        for (const char* id : { "sdk-demo-0001", "zr-demo-0001" }) {
            FollowTreeItem device;
            device.info.deviceId = QString::fromLatin1(id);
            appendItem(added.children, &added, device);
        }
    }
};

// A frame as a camera would send it: a sky over a floor.
QByteArray snapshot()
{
    // The picture is 160x120. The gradient's colours jump between stops 0.6 and 0.61, which draws
    // a sharp horizon about 72 pixels down.
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(96, 160, 220));
    sky.setColorAt(0.6, QColor(200, 220, 235));
    sky.setColorAt(0.61, QColor(120, 110, 95));
    sky.setColorAt(1, QColor(80, 75, 70));
    painter.fillRect(image.rect(), sky);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Returns the encoded JPEG bytes, which the capture source below hands back.
    image.save(&buffer, "JPG");
    return bytes;
}

// The device panel at the left of the screen over the demo devices, on the given tab.
HomeTabWidget* devicePanel(Shot& shot, const GalleryContext& context, int tab)
{
    auto* panel = static_cast<HomeTabWidget*>(shot.add(new HomeTabWidget));
    fillWithDemoDevices(panel->organizationPage(), context);
    panel->resize(280, 420);
    panel->move(0, 0);
    panel->show();
    // The tab is chosen last by clicking its button, so the panel switches pages through its own
    // handler, after the tree has been filled and shown.
    panel->tabs()->button(tab)->click();
    return panel;
}

// The history with the first two demo devices played, the first one's picture already taken.
void showTwoCards(HomeTabWidget* panel, const GalleryContext& context)
{
    auto* model = new ModelHistory(panel);
    const std::vector<CameraInfo> devices = demoDevices(context);
    // Adds the second demo device before the first. at() throws if the fixture yields fewer than
    // two devices.
    for (int i : { 1, 0 })
        model->AddHistoryRecord(devices.at(std::size_t(i)));
    auto* thumbnails = new MgrDevThumbnail(panel);
    const QByteArray picture = snapshot();
    // The first source gives the snapshot only for sdk-demo-0001 and an empty array for any other
    // device. The second source always gives an empty array, so only that one card gets a picture.
    thumbnails->setCaptureSources(
        [picture](const CameraInfo& device) {
            return device.deviceId == QLatin1String("sdk-demo-0001") ? picture : QByteArray();
        },
        [](const CameraInfo&) { return QByteArray(); });
    VnDataCore& core = Base::CSingleton<VnDataCore>::Instance();
    // The data core's current manager is held in a QPointer. If that manager is deleted in the
    // meantime, the restore below sets null rather than a dangling pointer.
    QPointer<MgrDevThumbnail> previous = core.thumbnailManager();
    core.setThumbnailManager(thumbnails);
    // The swap lasts only as long as the new manager, which the panel owns. When the manager is
    // destroyed, the earlier one is put back.
    QObject::connect(thumbnails, &QObject::destroyed,
        [previous] { Base::CSingleton<VnDataCore>::Instance().setThumbnailManager(previous.data()); });
    thumbnails->RequestAddSelfThumbnail(devices.at(0).deviceId);
    // The capture is waited for and its results delivered before the model is set, so the first
    // card already shows its picture.
    thumbnails->waitForTasks();
    QCoreApplication::processEvents();
    panel->historyPage()->listView()->setModel(model);
}

// The inspection list over the demo devices at its own width, all rows open,
// with each camera's badges; longName renames the shared camera, whose name
// then takes all the room a row gives it beside them.
Gallery::Scene inspectionList(const QString& longName)
{
    return [longName](const GalleryContext& context) {
        // The shared camera is the one with shareStatus "3". An empty longName leaves every name
        // as the fixture gives it.
        std::vector<CameraInfo> devices = demoDevices(context);
        ClearCameraInfo();
        for (CameraInfo& info : devices) {
            if (!longName.isEmpty() && info.shareStatus == QLatin1String("3"))
                info.name = longName;
            SetCameraInfo(info.deviceId, info);
        }
        auto list = std::make_unique<InspectionListWidget>(nullptr);
        auto* model = new ModelInspection(list.get());
        InspectionOrder order;
        order.devices = devices;
        model->rebuild(order, 0);
        list->treeView()->setModel(model);
        list->treeView()->expandAll();
        // The minimum height is dropped so the list can be resized to 520 whatever its layout asks
        // for. The width stays the widget's own.
        list->setMinimumHeight(0);
        list->resize(list->width(), 520);
        list->move(0, 0);
        return Shot::of(std::move(list));
    };
}

// Registers the device panel on its tabs, the settings and more-apps pages, both inspection lists
// and the add-group window.
void addDevicePanelScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("devicelist");
    gallery.add(folder, QStringLiteral("HomeTabWidget-devices"), [](const GalleryContext& context) {
        Shot shot;
        devicePanel(shot, context, HomeTabWidget::DevicesTab);
        return shot;
    });
    gallery.add(folder, QStringLiteral("HomeTabWidget-history-two-cards"), [](const GalleryContext& context) {
        Shot shot;
        HomeTabWidget* panel = devicePanel(shot, context, HomeTabWidget::HistoryTab);
        showTwoCards(panel, context);
        return shot;
    });
    gallery.add(folder, QStringLiteral("HomeTabWidget-history-empty"), [](const GalleryContext& context) {
        Shot shot;
        HomeTabWidget* panel = devicePanel(shot, context, HomeTabWidget::HistoryTab);
        // A fresh history model with no records shows the list's empty state.
        panel->historyPage()->listView()->setModel(new ModelHistory(panel));
        return shot;
    });
    gallery.add(folder, QStringLiteral("SettingWidget"), [](const GalleryContext&) {
        auto page = std::make_unique<SettingWidget>(nullptr);
        page->resize(714, 400);
        page->move(0, 0);
        return Shot::of(std::move(page));
    });
    gallery.add(folder, QStringLiteral("ExtraListWiget-analysis"), [](const GalleryContext&) {
        auto menu = std::make_unique<ExtraListWiget>(nullptr);
        // Checks the Analysis entry of the menu's button group, so that entry appears selected.
        menu->buttons()->button(ExtraListWiget::Analysis)->setChecked(true);
        menu->resize(80, 420);
        menu->move(0, 0);
        return Shot::of(std::move(menu));
    });
    gallery.add(folder, QStringLiteral("InspectionListWidget"), inspectionList(QString()));
    gallery.add(folder, QStringLiteral("InspectionListWidget-long-name"),
        inspectionList(QStringLiteral("北仓库装卸区东侧邻居家门口的摄像头一号机位")));
    gallery.add(folder, QStringLiteral("WgtAddGroup-two-checked"), [](const GalleryContext& context) {
        // The camera cache is reset to the demo devices before the window is built and its camera
        // list is filled.
        ClearCameraInfo();
        for (const CameraInfo& info : demoDevices(context))
            SetCameraInfo(info.deviceId, info);
        auto window = std::make_unique<WgtAddGroup>(nullptr);
        window->findChild<QLineEdit*>(QStringLiteral("GroupNameEdit"))->setText(QStringLiteral("前门"));
        window->fillCameraList();
        auto* all = window->findChild<QListWidget*>(QStringLiteral("listWidget_All"));
        // Checks rows 0 and 2 of the full list. qobject_cast skips any row whose item widget is
        // not a check box.
        for (int row : { 0, 2 }) {
            if (auto* box = qobject_cast<QCheckBox*>(all->itemWidget(all->item(row))))
                box->setChecked(true);
        }
        window->move(0, 0);
        return Shot::of(std::move(window));
    });
}

} // namespace

// Registers the panel scenes first, then the main-window, tree, menu and tip scenes, all in the
// devicelist folder.
void addDevicelistScenes(Gallery& gallery)
{
    addDevicePanelScenes(gallery);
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
    // The panel at the main window's first width: cards and rows fit it, nothing scrolls sideways.
    gallery.add(folder, QStringLiteral("VornVmsClient-history-cards"), [](const GalleryContext& context) {
        Shot shot;
        auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
        window->show();
        window->setGeometry(0, 0, 1200, 665);
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        fillWithDemoDevices(window->findChild<WgtSelectOrganization*>(), context);
        auto* panel = window->findChild<HomeTabWidget*>();
        panel->tabs()->button(HomeTabWidget::HistoryTab)->click();
        auto* model = new ModelHistory(panel);
        // Every demo device gets a history card here, unlike the two-card panel scene.
        for (const CameraInfo& device : demoDevices(context))
            model->AddHistoryRecord(device);
        panel->historyPage()->listView()->setModel(model);
        return shot;
    });
    gallery.add(folder, QStringLiteral("WgtSelectOrganization-devices"), [](const GalleryContext& context) {
        Shot shot;
        organisationPage(shot, context);
        return shot;
    });
    // Both row menus go through menuOnRow. The first targets the device sdk-demo-0002; the second
    // passes an empty id, which opens the menu of the model's first row.
    gallery.add(folder, QStringLiteral("PopupDeviceFeature-on-device"), menuOnRow(QStringLiteral("sdk-demo-0002")));
    gallery.add(folder, QStringLiteral("PopupStoreFeature-on-store"), menuOnRow(QString()));
    gallery.add(folder, QStringLiteral("PopupDeviceListFeature"),
        [](const GalleryContext&) { return menuAlone<PopupDeviceListFeature>(); });
    gallery.add(folder, QStringLiteral("PopupInspectionFeature"),
        [](const GalleryContext&) { return menuAlone<PopupInspectionFeature>(); });
    // The group menu is given the first row of a store model filled with the demo devices.
    gallery.add(folder, QStringLiteral("PopupGroupFeature"), [](const GalleryContext& context) {
        ModelStore model;
        model.AppendItems(QModelIndex(), demoDevices(context), 0);
        return menuAlone<PopupGroupFeature>(model.index(0, 0));
    });
    gallery.add(folder, QStringLiteral("PopupFollowFeature"), [](const GalleryContext&) {
        // The follow menu is given FollowGroup's group row.
        FollowGroup model(nullptr);
        return menuAlone<PopupFollowFeature>(model.index(0, 0));
    });
    gallery.add(folder, QStringLiteral("GroupPlayback-tip"), [](const GalleryContext& context) {
        Shot shot;
        WgtSelectOrganization* page = organisationPage(shot, context);
        // Asks GroupPlayback for its not-started tip with the value 2, over the page's window. The
        // tip is then found among the top-level widgets by its object name and added to the shot.
        GroupPlayback::tellNotStarted(2, page->window());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("GroupPlaybackTip"))
                shot.add(widget);
        }
        return shot;
    });
}
