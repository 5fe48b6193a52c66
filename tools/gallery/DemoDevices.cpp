/*
 * Builds the demo account's device list from the gallery fixture and loads it into the caches and
 * tree that a login would fill. demoDevices reads the SDK devices first, then the second-platform
 * devices owned by the demo phone, so indexes into its result follow that order.
 * fillWithDemoDevices reuses that list to reset the camera-info and live-video caches before
 * giving a tree model to the page.
 */
#include "DemoDevices.h"

#include "Gallery.h"

#include "datacore/ModelStore.h"
#include "devicelist/WgtSelectOrganization.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/VideoLiveInfo.h"

#include <QJsonArray>
#include <QTreeView>

std::vector<CameraInfo> demoDevices(const GalleryContext& context)
{
    const QString phone = context.demoPhone();
    std::vector<CameraInfo> devices;
    const QJsonObject sdk = context.fixture().value(QStringLiteral("sdk")).toObject();
    for (const QJsonValue& value : sdk.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject entry = value.toObject();
        // SDK entries that carry any "owner" key are left out of the list.
        if (entry.contains(QStringLiteral("owner")))
            continue;
        CameraInfo info;
        info.factoryType = 0;
        info.deviceId = entry.value(QStringLiteral("deviceId")).toString();
        info.name = entry.value(QStringLiteral("name")).toString();
        info.shareStatus = entry.value(QStringLiteral("shareStatus")).toString();
        // Being switched off outranks the online flag. switchedOff gives status 7; otherwise
        // online gives 1 and offline gives 0.
        info.status = entry.value(QStringLiteral("switchedOff")).toBool()
            ? 7
            : (entry.value(QStringLiteral("online")).toBool() ? 1 : 0);
        devices.push_back(info);
    }
    for (const QJsonValue& value : context.fixture().value(QStringLiteral("devices")).toArray()) {
        const QJsonObject entry = value.toObject();
        // Second-platform devices are kept only when their owner is the demo phone, and every one
        // kept counts as online with status 1.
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

void fillWithDemoDevices(WgtSelectOrganization* page, const GalleryContext& context)
{
    const std::vector<CameraInfo> devices = demoDevices(context);
    // Both caches are cleared first, so devices from an earlier scene do not linger.
    ClearCameraInfo();
    for (const CameraInfo& info : devices)
        SetCameraInfo(info.deviceId, info);
    ClearVideoLiveInfos();
    SetLiveDeviceId(0, QStringLiteral("sdk-demo-0001"));
    SetLivePlayState(0, true);
    // The model is parented to the page, so the page owns it and deletes it.
    auto* model = new ModelStore(page);
    model->AppendItems(QModelIndex(), devices, 0);
    page->treeView()->setModel(model);
    page->treeView()->expandAll();
}
