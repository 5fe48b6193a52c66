/*
 * Lays out and paints the rows of the follow tree and turns mouse and tooltip events on them into
 * signals. Every geometry helper works from the row rectangle and the shared GlobalObj pictures,
 * so painting, hit testing and tips agree on where the arrow, name and mode switch sit. The
 * delegate's parent widget width places the mode switch and the card picture. Row kind picks the
 * path: kind 1 is a group, kinds 0, 2 and 3 are devices, and devices whose parent group is in card
 * mode get tall rows and card hover.
 */
#include "DelegateFollow.h"

#include "HoverCursor.h"

#include "datacore/TreeItemRecords.h"
#include "uikit/GlobalObj.h"
#include "uikit/KitFont.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kGroupKind = 1;
constexpr int kCardMode = 1;
constexpr int kLeft = 16;
constexpr int kLevelIndent = 12;
constexpr int kCardWidth = 200;

// Tree items travel as the index's internal pointer; an invalid index gives null, and every caller
// checks for it.
FollowTreeItem* itemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<FollowTreeItem*>(index.internalPointer()) : nullptr;
}

bool isDeviceRow(const FollowTreeItem& item)
{
    return item.info.kind == 0 || item.info.kind == 2 || item.info.kind == 3;
}

bool inCardGroup(const FollowTreeItem& item)
{
    // Only the direct parent's mode counts, and a device row with no parent is never a card.
    return isDeviceRow(item) && item.parent && item.parent->info.viewMode == kCardMode;
}

int yCentre(const QRect& row)
{
    // Vertical middle of the row, pushed 2 pixels down; e.g. top 0 and height 30 give 29 / 2 + 2 =
    // 16.
    return (row.top() + row.top() + row.height() - 1) / 2 + 2;
}

} // namespace

DelegateFollow::DelegateFollow(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // Builds the shared pictures when nothing has yet.
    GlobalObj::instance();
}

int DelegateFollow::pageWidth() const
{
    const auto* page = qobject_cast<const QWidget*>(parent());
    // Zero when the delegate's parent is not a widget.
    return page ? page->width() : 0;
}

QRect DelegateFollow::nameArea(const QStyleOptionViewItem& option, int level) const
{
    const QRect& row = option.rect;
    const QPixmap& arrow = (*GlobalObj::s_pixRightArrow);
    // Starts where paint puts a group's name: the margin, the spec picture, 12 pixels for each
    // level past 1, then the arrow and a 4-pixel gap; e.g. level 3 adds 24.
    const int x = row.left() + kLeft + (*GlobalObj::s_pixSpec).width() + (level - 1) * kLevelIndent + arrow.width() + 4;
    // Ends where paint's name rectangle ends, leaving room for the more picture and the left
    // margin.
    const int right = row.width() - (*GlobalObj::s_pixMore).width() - kLeft;
    // Begins at the arrow's top, so a click above the arrow misses; the bottom is the row's
    // bottom.
    const int top = yCentre(row) - arrow.height() / 2;
    return QRect(QPoint(x, top), QPoint(right, row.bottom()));
}

QRect DelegateFollow::modeArea(const QRect& row) const
{
    const QPixmap& edit = (*GlobalObj::s_pixEdit);
    // Placed from the page width rather than the row, so the switch stays the same distance from
    // the page's right edge whatever the indent.
    return QRect(pageWidth() - edit.width() - (*GlobalObj::s_pixMore).width(), yCentre(row) - edit.height() / 2,
        edit.width(), edit.height());
}

QRect DelegateFollow::cardPictureArea(const QRect& row) const
{
    const int width = qMin(pageWidth(), kCardWidth);
    // Keeps the 200:112 card shape; e.g. a 150-pixel page gives a 150 by 84 picture, centred and
    // starting 8 pixels below the row top.
    return QRect(pageWidth() / 2 - width / 2, row.top() + 8, width, width * 112 / kCardWidth);
}

// Group rows paint hover, then selection on top of it, then the open or closed arrow and the
// middle-elided name. Device rows paint only hover and name, and other kinds paint nothing.
void DelegateFollow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FollowTreeItem* item = itemOf(index);
    if (!item)
        return;
    const QRect& row = option.rect;
    // Save and restore keep this row's font and pen changes out of the rows painted after it.
    painter->save();
    if (item->info.kind == kGroupKind) {
        painter->setFont(pixelFont(14));
        if (item->hovered)
            painter->fillRect(row, QColor(QStringLiteral("#F5F5F8")));
        if (option.state & QStyle::State_Selected)
            painter->fillRect(row, QColor(QStringLiteral("#f0f7ff")));
        int x = row.left() + kLeft + (*GlobalObj::s_pixSpec).width() + (item->level - 1) * kLevelIndent;
        const QPixmap& arrow
            = (option.state & QStyle::State_Open) ? (*GlobalObj::s_pixDownArrow) : (*GlobalObj::s_pixRightArrow);
        painter->drawPixmap(x, yCentre(row) - arrow.height() / 2, arrow);
        x += arrow.width() + 4;
        painter->setPen(QColor(QStringLiteral("#666666")));
        const QRect name(x, row.top(), row.width() - x - (*GlobalObj::s_pixMore).width() - kLeft, row.height());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(item->info.name, Qt::ElideMiddle, name.width()));
        // The switch between list and cards, where its tip and click are taken.
        if (item->level != 0)
            painter->drawPixmap(modeArea(row).topLeft(), *GlobalObj::s_pixEdit);
    } else if (isDeviceRow(*item)) {
        const int x = row.left() + kLeft + (*GlobalObj::s_pixSpec).width() + (item->level - 1) * kLevelIndent + 10;
        if (item->hovered)
            painter->fillRect(row, QColor(QStringLiteral("#F5F5F8")));
        // The height is the list row height, so in a tall card row the name sits in the top 30
        // pixels.
        const QRect name(x, row.top(), row.width() - x - 10, kRowHeight);
        const QString text = QFontMetrics(pixelFont(12)).elidedText(item->info.name, Qt::ElideMiddle, name.width());
        painter->setFont(pixelFont(14));
        painter->setPen(QColor(QStringLiteral("#666666")));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter->restore();
}

QSize DelegateFollow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FollowTreeItem* item = itemOf(index);
    // Only device rows under a card-mode group are tall; every other row, and an invalid index,
    // gets the list height.
    return QSize(option.rect.width(), item && inCardGroup(*item) ? kCardRowHeight : kRowHeight);
}

bool DelegateFollow::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto type = event->type();
    // Only presses, releases and moves are handled here; any other event goes to the base class.
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    FollowTreeItem* item = itemOf(index);
    if (type == QEvent::MouseButtonPress) {
        // buttons() holds the state after the press, so the menu opens only when the right button
        // alone is down, and only for rows below level 1, group or device.
        if (mouse->buttons() == Qt::RightButton && item && item->level > 1)
            emit signalShowRightBtnMune(index, mouse->pos().y() - kMenuLift);
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() == Qt::RightButton) {
            // A right release on a non-root group asks for its more menu at the pointer and
            // consumes the event; on any other row the event is left unhandled.
            if (item && item->info.kind == kGroupKind && item->level != 0) {
                emit signalMore(index, mouse->pos());
                return true;
            }
            return false;
        }
        // Releases of other buttons, and releases off any item, are swallowed.
        if (mouse->button() != Qt::LeftButton || !item)
            return true;
        if (item->info.kind == kGroupKind) {
            if (nameArea(option, item->level).contains(mouse->pos())) {
                // A group whose children were never loaded asks for them; once it has children,
                // the click asks to expand it instead.
                if (item->children.isEmpty())
                    emit signalGetChildren(index);
                else
                    emit signalExpand(index);
            } else if (item->level != 0 && modeArea(option.rect).contains(mouse->pos())) {
                emit signalChangeViewMode(index);
            }
        } else if (isDeviceRow(*item)) {
            // A device row plays on a release anywhere in the row, not only on its name.
            emit signalPlayDevice(index);
        }
        return true;
    }
    // For moves, decide whether the pointer is over something clickable; the root row never
    // counts.
    bool active = false;
    if (item && item->level != 0) {
        const QRect& row = option.rect;
        if (item->info.kind == kGroupKind) {
            // A group's hover area runs from its indent toward the row's right end, inset 3 pixels
            // top and bottom; the mode switch also counts.
            const QRect groupArea(row.left() + (*GlobalObj::s_pixSpec).width() + item->level * kLevelIndent + kLeft,
                row.top() + 3, row.width() - (*GlobalObj::s_pixTpms).width() - 6, row.height() - 6);
            active = groupArea.contains(mouse->pos()) || modeArea(row).contains(mouse->pos());
        } else if (inCardGroup(*item)) {
            active = cardPictureArea(row).contains(mouse->pos());
            // Card hover is written into the item, and paint reads it back to fill the row.
            item->hovered = active ? 1 : 0;
        }
    }
    // Runs on every move, with false when nothing under the pointer is clickable.
    applyHoverCursor(active);
    return true;
}

bool DelegateFollow::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const FollowTreeItem* item = itemOf(index);
    // The tip shows only over a non-root group's mode switch and names the mode a click switches
    // to: list mode when the group shows cards.
    if (event->type() == QEvent::ToolTip && item && item->info.kind == kGroupKind && item->level != 0
        && modeArea(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), item->info.viewMode == kCardMode ? tr("列表模式") : tr("卡片模式"));
        return true;
    }
    // Any other help event hides a tip left over from the switch before the base class handles it.
    QToolTip::hideText();
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
