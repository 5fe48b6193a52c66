/*
 * Paints the inspection tree's rows and turns mouse presses, double clicks and moves on them into
 * signals. Each index carries an InspectionTreeItem in its internal pointer: paint reads its level
 * and kind, and draws a device row as an elided name with badges near the right edge, or any other
 * row as an optional arrow and an elided name. editorEvent consumes left and right presses, left
 * double clicks and moves, and hands every other event to the base class. pressed and
 * doubleClicked pick a signal by the item's kind and row. A double click on a device sets the
 * selected-device mark, which paint reads to colour that name.
 */
#include "DelegateInspection.h"

#include "HoverCursor.h"

#include "datacore/DeviceMarks.h"
#include "datacore/TreeItemRecords.h"
#include "devicerecords/CameraInfoCache.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Horizontal layout in pixels. A row's content starts kStartX in, plus kLevelIndent for each tree
// level: a level-2 row whose rect starts at 0 begins at 24 + 2 * 12 = 48.
constexpr int kStartX = 24;
constexpr int kLevelIndent = 12;
constexpr int kArrowAreaLeft = 19;
constexpr int kNameGap = 20;
constexpr int kBadgeRoom = 50;
// Devices of the second platform have no inspection page.
constexpr int kUnservedFactoryType = 3;
// Values of item->info.kind. Node rows act by their row number, Group rows by their flag, and
// Device rows get badges.
enum Kind { Node = 0, Group = 1, Device = 2 };

// Every caller returns early on the null that an invalid index gives.
InspectionTreeItem* itemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<InspectionTreeItem*>(index.internalPointer()) : nullptr;
}

// The row's vertical middle, moved down 2 px, on which arrows and badges are centred: a row at top
// 0 with height 30 gives (0 + 0 + 29) / 2 + 2 = 16.
int pictureMiddle(const QRect& row)
{
    return (row.top() + row.top() + row.height() - 1) / 2 + 2;
}

// Elides in the middle, so both the start and the end of a long name stay visible.
void drawElided(QPainter* painter, const QRect& area, const QString& text)
{
    painter->drawText(
        area, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(text, Qt::ElideMiddle, area.width()));
}

} // namespace

DelegateInspection::DelegateInspection(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_pictures(StorePictures::shared())
{
}

void DelegateInspection::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const InspectionTreeItem* item = itemOf(index);
    if (!item)
        return;
    const QRect& row = option.rect;
    // Font and pen change below; restore keeps them from reaching the next row painted.
    painter->save();
    QFont font;
    font.setPixelSize(14);
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    painter->setFont(font);
    int x = row.left() + kStartX + item->level * kLevelIndent;
    if (item->info.kind == Device) {
        const INSPECTION_NODE_INFO& node = item->info.node;
        // The name turns blue while this device's macId holds the selected mark that doubleClicked
        // sets.
        painter->setPen(
            QColor(IsDeviceSelectedMark(node.macId) ? QStringLiteral("#38B0DE") : QStringLiteral("#666666")));
        drawElided(painter, QRect(x, row.top(), row.width() - x - kBadgeRoom, row.height()), node.name);
        // Left edge of the badge column, measured back from the right edge by kBadgeRoom and both
        // badge widths. The share slot stays reserved even when unused, so the unserved badge
        // always lands in the same column, 1 px right of it.
        const int badges = row.width() - kBadgeRoom - m_pictures.noSupport.width() - m_pictures.share.width();
        const int middle = pictureMiddle(row);
        if (IsSharedCamera(node.deviceId))
            painter->drawPixmap(badges, middle - m_pictures.share.height() / 2, m_pictures.share);
        if (node.factoryType == kUnservedFactoryType) {
            painter->drawPixmap(badges + m_pictures.share.width() + 1, middle - m_pictures.noSupport.height() / 2,
                m_pictures.noSupport);
        }
    } else {
        if (item->info.childCount != 0) {
            // Only rows with children get an arrow, down when the view reports the row open and
            // right otherwise.
            const QPixmap& arrow = (option.state & QStyle::State_Open) ? m_pictures.downArrow : m_pictures.rightArrow;
            painter->drawPixmap(x, pictureMiddle(row) - arrow.height() / 2, arrow);
        }
        // Names line up whether or not the node has an arrow.
        x += m_pictures.downArrow.width() + 4;
        // Top-level rows keep the painter's current pen; deeper rows are grey.
        if (item->level > 0)
            painter->setPen(QColor(QStringLiteral("#666666")));
        // The width leaves room for a camera picture plus kNameGap at the right.
        drawElided(painter, QRect(x, row.top(), row.width() - x - m_pictures.camera.width() - kNameGap, row.height()),
            item->info.name);
    }
    painter->restore();
}

QSize DelegateInspection::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Height is forced to kRowHeight; the width still comes from the base class.
    size.setHeight(kRowHeight);
    return size;
}

bool DelegateInspection::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    // A left press acts at once and is consumed; a right press only emits signalMore. Other
    // buttons fall through to the base class.
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            pressed(index);
            return true;
        }
        if (press->button() == Qt::RightButton) {
            emit signalMore(index, press->pos());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            doubleClicked(index);
            return true;
        }
        break;
    // The arrow's hit area is a square of the row's height, moved in by the level indent. For a
    // level-1 row at top 0 and height 30 it spans x from 31 to 60 and 25 px down. The cursor
    // changes only there, and only on rows with children.
    case QEvent::MouseMove: {
        const InspectionTreeItem* item = itemOf(index);
        const QRect& row = option.rect;
        const QRect arrowArea(row.left() + (item ? item->level : 0) * kLevelIndent + kArrowAreaLeft, row.top(),
            row.height(), row.height() - 5);
        applyHoverCursor(
            item && item->info.childCount != 0 && arrowArea.contains(static_cast<QMouseEvent*>(event)->pos()));
        return true;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void DelegateInspection::pressed(const QModelIndex& index)
{
    // Kept as a persistent index, so it follows the row if the model moves it.
    m_pressedIndex = index;
    const InspectionTreeItem* item = itemOf(index);
    if (!item)
        return;
    if (item->info.kind == Node) {
        // Row 0 expands once its children are loaded and asks for them otherwise; rows 1 and 2
        // emit signalMouseRelease instead.
        if (item->row == 0)
            emit item->info.childCount != 0 ? signalExpand(index) : signalGetChildren(index);
        else if (item->row == 1 || item->row == 2)
            emit signalMouseRelease(index);
    } else if (item->info.kind == Group) {
        emit item->info.flag ? signalExpand(index) : signalGetDeviceList(index);
    }
    // Reached only for a valid item, after any expand or fetch signal.
    emit signalSelectThis(index);
}

void DelegateInspection::doubleClicked(const QModelIndex& index)
{
    const InspectionTreeItem* item = itemOf(index);
    // Sent before the null check, so a double click on an empty spot still selects.
    emit signalSelectThis(index);
    if (!item)
        return;
    if (item->info.kind == Device) {
        SetSelectedDeviceMark(item->info.node.macId);
        emit signalDeviceNodeInspcDblClick(index);
    } else {
        emit signalNodeInspcDblClick(index);
    }
}
