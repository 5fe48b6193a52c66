/*
 * Paints the local-network play list and turns mouse moves and left releases on it into a hover
 * cursor and play requests. Each row is either a one-line row or a card row, as kCardRowRole says,
 * and carries LAN_PLAY_ITEM pointers that itemOf takes from the model by role. paint and
 * editorEvent both place the cards through cardPictureRect, so a hit lands where the picture was
 * drawn. A mouse move writes each card's hovered flag through its pointer, and paintCard reads
 * that flag to draw the play overlay.
 */
#include "DelegateLanPlay.h"

#include "CentredPixmap.h"
#include "HoverCursor.h"

#include "uikit/GlobalObj.h"
#include "uikit/KitFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Two 119 px cards at a pitch of 129 span 129 + 119 = 248 px, centred in the row: in a row at left
// 0 and width 300, card 0 starts at x 26 and card 1 at 155.
constexpr int kCardsWidth = 248;
constexpr int kCardPitch = 129;
constexpr int kBadgeSize = 14;

// value<T*>() yields null when the role holds no such pointer, and the callers treat that as an
// empty slot.
LAN_PLAY_ITEM* itemOf(const QModelIndex& index, int role)
{
    return index.data(role).value<LAN_PLAY_ITEM*>();
}

bool isCardRow(const QModelIndex& index)
{
    return index.data(DelegateLanPlay::kCardRowRole).toBool();
}

LAN_PLAY_ITEM* cardOf(const QModelIndex& index, int card)
{
    return itemOf(index, card == 0 ? DelegateLanPlay::kLeftCardRole : DelegateLanPlay::kRightCardRole);
}

} // namespace

DelegateLanPlay::DelegateLanPlay(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // Called before any paint, which dereferences GlobalObj's static pixmaps.
    GlobalObj::instance();
}

QRect DelegateLanPlay::cardPictureRect(const QRect& row, int card)
{
    // The picture sits 10 px below the row's top and is 72 px tall; the label and badge are placed
    // from its x.
    return QRect(row.left() + (row.width() - kCardsWidth) / 2 + card * kCardPitch, row.top() + 10, 119, 72);
}

void DelegateLanPlay::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    if (!isCardRow(index)) {
        if (const LAN_PLAY_ITEM* item = itemOf(index, Qt::UserRole))
            paintLine(painter, option, *item);
    } else {
        // A missing left card stops the loop, so a right card is drawn only when a left one
        // exists; editorEvent walks the cards the same way.
        for (int card = 0; card < 2; ++card) {
            const LAN_PLAY_ITEM* item = cardOf(index, card);
            if (!item)
                break;
            paintCard(painter, option, *item, card);
        }
    }
    painter->restore();
}

void DelegateLanPlay::paintLine(QPainter* painter, const QStyleOptionViewItem& option, const LAN_PLAY_ITEM& item) const
{
    const QRect& row = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(row, QColor(QStringLiteral("#F3F6F9")));
    // Both fills can apply; the hover fill is drawn last and covers the selected one.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row, QColor(QStringLiteral("#F5F5F8")));
    painter->drawPixmap(row.left() + 46, row.top() + 8, *GlobalObj::s_pixCam);
    painter->setFont(pixelFont(14));
    painter->setPen(QColor(QStringLiteral("#666666")));
    painter->drawText(QRect(row.left() + 66, row.top() + 5, 105, 20), Qt::AlignLeft | Qt::AlignTop, item.name);
    painter->drawPixmap(QRect(row.right() - 36, row.top() + 8, kBadgeSize, kBadgeSize), *GlobalObj::s_pixVerified);
}

void DelegateLanPlay::paintCard(
    QPainter* painter, const QStyleOptionViewItem& option, const LAN_PLAY_ITEM& item, int card) const
{
    const QRect picture = cardPictureRect(option.rect, card);
    painter->setPen(Qt::NoPen);
    // value() returns an empty pointer for a model code with no picture, which falls back to a
    // grey rounded box with a centred logo.
    const GlobalObj::PixmapPtr model = GlobalObj::s_mapDevicePicture.value(item.modelCode);
    if (model) {
        painter->drawPixmap(picture, *model);
    } else {
        painter->setBrush(QColor(QStringLiteral("#EDEDED")));
        painter->drawRoundedRect(picture, 4, 4);
        drawCentred(painter, picture, *GlobalObj::s_pixLogTp);
    }
    // The dark overlay and play picture need the view's hover state and this card's own hovered
    // flag, since the row holds two cards.
    if ((option.state & QStyle::State_MouseOver) && item.hovered) {
        painter->setBrush(QColor(QStringLiteral("#60000000")));
        painter->drawRoundedRect(picture, 4, 4);
        drawCentred(painter, picture, *GlobalObj::s_pixPlay);
    }
    // The label is 90 px wide, elided in the middle; the verified badge sits 106 px right of the
    // picture's left edge.
    const QRect label(picture.x(), option.rect.top() + 87, 90, 17);
    painter->setFont(pixelFont(12));
    painter->setPen(QColor(QStringLiteral("#666666")));
    painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(item.name, Qt::ElideMiddle, label.width()));
    painter->drawPixmap(
        QRect(picture.x() + 106, option.rect.top() + 89, kBadgeSize, kBadgeSize), *GlobalObj::s_pixVerified);
}

QSize DelegateLanPlay::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Card rows are 104 px high and one-line rows 30; the width comes from the base class.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), isCardRow(index) ? kCardRowHeight : kRowHeight);
}

bool DelegateLanPlay::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto type = event->type();
    // Only moves and left releases are handled here; presses and every other event go to the base
    // class.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonRelease && mouse->button() != Qt::LeftButton)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // On a one-line row the whole row is the target: a release plays its item, and a move shows
    // the hover cursor whenever the row has one.
    if (!isCardRow(index)) {
        LAN_PLAY_ITEM* item = itemOf(index, Qt::UserRole);
        if (type == QEvent::MouseButtonRelease) {
            if (item)
                emit signalPlayDevice(item);
        } else {
            applyHoverCursor(item != nullptr);
        }
        return true;
    }
    bool overPicture = false;
    for (int card = 0; card < 2; ++card) {
        LAN_PLAY_ITEM* item = cardOf(index, card);
        if (!item)
            break;
        const bool inside = cardPictureRect(option.rect, card).contains(mouse->pos());
        // A release plays the first card whose picture holds the point and stops there; a release
        // beside both pictures does nothing but is still consumed.
        if (type == QEvent::MouseButtonRelease) {
            if (inside) {
                emit signalPlayDevice(item);
                break;
            }
            continue;
        }
        // Each card's flag is rewritten on every move, so leaving a picture within the row clears
        // it.
        item->hovered = inside;
        overPicture = overPicture || inside;
    }
    if (type == QEvent::MouseMove)
        applyHoverCursor(overPicture);
    return true;
}
