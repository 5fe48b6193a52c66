/*
 * Paints the store tree's rows on top of StoreTreeDelegateBase, which supplies the arrow,
 * pictures, font and text helpers, and answers the base's click callbacks with signals. paint
 * highlights the row, draws the arrow and hands group rows to paintNode and device rows to
 * paintDevice. A device row's picture comes from devicePicture, fed with the status and factory
 * type from the camera cache and the deviceType from a local copy of its record. singleClicked and
 * doubleClicked choose a signal by the item's kind and end with, or start with, signalSelectThis.
 */
#include "DelegateStore.h"

#include "datacore/TreeItemRecords.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/VideoLiveInfo.h"
#include "provider/logbase/LogBase.h"

#include <QPainter>

namespace {

constexpr auto kTag = "Dud";
constexpr int kStartX = 12;
constexpr int kGap = 8;
constexpr int kBadgeRoom = 50;
// Factory-type, status and device-type values as devicePicture compares them.
constexpr int kFactorySdk = 0;
constexpr int kFactorySecondPlatform = 3;
constexpr int kStatusOnline = 1;
constexpr int kStatusSwitchedOff = 7;
constexpr int kDeviceType1 = 1;
constexpr int kDeviceType2 = 2;

// Shared by all rows: the highlight for selected or hovered rows, the two colours of a group's
// count, and the device name's colour while it plays or not.
const QColor kRowHighlight(QStringLiteral("#EBF5FF"));
const QColor kOnlineCount(QStringLiteral("#3CBDFF"));
const QColor kTotalCount(QStringLiteral("#2A2A2A"));
const QColor kPlayingName(QStringLiteral("#38B0DE"));
const QColor kDeviceName(QStringLiteral("#666666"));

} // namespace

DelegateStore::DelegateStore(QObject* parent)
    : StoreTreeDelegateBase(7, parent)
{
}

const QPixmap& DelegateStore::devicePicture(const StorePictures& pictures, int factoryType, int status, int deviceType)
{
    // These kinds count only status 0 as offline, whatever the factory type.
    if (deviceType == kDeviceType1)
        return status == 0 ? pictures.type1Offline : pictures.type1;
    if (deviceType == kDeviceType2)
        return status == 0 ? pictures.type2Offline : pictures.type2;
    const bool offline = (factoryType == kFactorySdk && (status == 0 || status == kStatusSwitchedOff))
        || (factoryType == kFactorySecondPlatform && status != kStatusOnline);
    return offline ? pictures.cameraOffline : pictures.camera;
}

void DelegateStore::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    VN_LOG_DEBUG(kTag, "row ={},column={}", index.row(), index.column());
    const StoreTreeItem* item = itemOf(index);
    if (!item)
        return;
    painter->save();
    const QRect& row = option.rect;
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
        painter->fillRect(row, kRowHighlight);
    // drawArrow returns the x where the row's content continues after the arrow.
    const int x = drawArrow(painter, option, *item, row.left() + kStartX);
    VN_LOG_DEBUG(kTag, "type ={}", item->info.kind);
    // Rows of any other kind get only the highlight and arrow.
    if (item->info.kind == TreeItemGroup || item->info.kind == TreeItemGroupAlt)
        paintNode(painter, option, *item, x);
    else if (item->info.kind == TreeItemDevice)
        paintDevice(painter, option, *item, x);
    painter->restore();
}

void DelegateStore::paintNode(
    QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x) const
{
    const QRect& row = option.rect;
    const QString online = QString::number(item.info.onlineCount);
    const QString total = QStringLiteral("/") + QString::number(item.info.deviceCount);
    // The "/total" width is measured first so drawNodeName can leave room for the counts after the
    // name.
    const int totalWidth = QFontMetrics(rowFont()).horizontalAdvance(total);
    x = drawNodeName(painter, option, item, x, totalWidth);
    drawPicture(painter, x, pictureMiddle(row), pictures().camera);
    x += pictures().camera.width() + kGap;
    painter->setPen(kOnlineCount);
    // Online and total are drawn in two colours side by side: 3 online of 10 reads "3" then "/10".
    drawText(painter, x, row, online);
    x += painter->fontMetrics().horizontalAdvance(online);
    painter->setPen(kTotalCount);
    drawText(painter, x, row, total);
}

void DelegateStore::paintDevice(
    QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x) const
{
    const QRect& row = option.rect;
    const QString& deviceId = item.info.node.deviceId;
    const int status = GetCameraStatus(deviceId);
    const int factoryType = GetCameraFactoryType(deviceId);
    VN_LOG_DEBUG(kTag, "deviceId={},type={},online={}", deviceId, factoryType, status);

    // A row painted while a refresh refills the cache must not put a record back.
    CameraInfo info;
    // Only this local copy is read for deviceType.
    FindCameraInfo(deviceId, &info);
    const QPixmap& picture = devicePicture(pictures(), factoryType, status, info.deviceType);
    drawPicture(painter, x, pictureMiddle(row), picture);
    x += picture.width() + kGap;

    // Blue while FindVideoLiveWindow finds a live window for the device.
    painter->setPen(FindVideoLiveWindow(deviceId, nullptr) ? kPlayingName : kDeviceName);
    painter->setFont(rowFont());
    const QRect nameRect(x, row.top(), row.width() - x - kBadgeRoom, row.height());
    const QString name = painter->fontMetrics().elidedText(item.info.node.name, Qt::ElideMiddle, nameRect.width());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    // x moves by the whole name box, not the elided text, so the share badge sits in one column
    // whatever the name's length.
    x += nameRect.width();

    const bool shared = IsSharedCamera(deviceId);
    VN_LOG_DEBUG(kTag, "deviceId = {},type = {},online = {},isShare = {}", deviceId, factoryType, status, shared);
    if (shared)
        drawPicture(painter, x, pictureMiddle(row), pictures().share);
}

void DelegateStore::singleClicked(const QModelIndex& index, const StoreTreeItem* item)
{
    VN_LOG_INFO(kTag, "###MouseReleaseRow={},MouseReleaseColumn={}###", index.row(), index.column());
    // A null item emits nothing, not even signalSelectThis.
    if (!item) {
        VN_LOG_INFO(kTag, "###item  is nullptr###");
        return;
    }
    VN_LOG_INFO(kTag, "###item  is not nullptr###");
    if (item->info.kind == TreeItemGroup) {
        // A group with no children asks for them; once it has some, a click only expands it.
        if (item->children.isEmpty())
            emit signalGetChildren(index);
        else
            emit signalExpand(index);
    } else if (item->info.kind == TreeItemGroupAlt) {
        // flag: the group's device list has been fetched.
        if (item->info.flag)
            emit signalExpand(index);
        else
            emit signalGetDeviceList(index);
    }
    // Device rows reach only this line: a single click just selects them.
    emit signalSelectThis(index);
}

void DelegateStore::doubleClicked(const QModelIndex& index, const StoreTreeItem* item)
{
    // Sent first, even for a null item.
    emit signalSelectThis(index);
    if (!item)
        return;
    // A TreeItemGroupAlt row only gets the selection.
    if (item->info.kind == TreeItemGroup)
        emit signalStoreNodeDoubleClick(index);
    else if (item->info.kind == TreeItemDevice)
        emit signalDeviceNodeDoubleCllick(index);
}
