/*
 * Paints the history page as rows of cards, each a device picture with its name beneath, and turns
 * clicks and moves over the cards into play requests, hover marks and name tips. Column count,
 * pitch and card rectangles are static functions of the page width, shared by paint and
 * editorEvent so drawing and hit testing line up. The model hands out the record for each card
 * slot, and the first missing record ends the row. Pictures come from the data core's thumbnail
 * manager and are requested at most once per device while missing.
 */
#include "DelegateHistory.h"

#include "CentredPixmap.h"
#include "HoverCursor.h"

#include "datacore/ModelHistory.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/MgrDevThumbnail.h"
#include "uikit/GlobalObj.h"
#include "uikit/RoundedRectPath.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

namespace {

constexpr int kCardGap = 8;
constexpr int kPictureTop = 10;
constexpr int kPictureHeight = 67;
constexpr int kLabelTop = 84;
constexpr int kLabelHeight = 17;
constexpr int kFontPixels = 12;
// Pictures of this factory type are files already on disk.
constexpr int kStoredPictureType = 1;

// Null when the index belongs to another model or the model has no record for that slot.
const HISTORY_ITEM_INFO* recordOf(const QModelIndex& index, int column, int columns)
{
    const auto* model = qobject_cast<const ModelHistory*>(index.model());
    if (!model)
        return nullptr;
    return model->recordAt(index, column, columns).value<const HISTORY_ITEM_INFO*>();
}

} // namespace

DelegateHistory::DelegateHistory(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_lastTipMs(QDateTime::currentMSecsSinceEpoch())
{
    GlobalObj::instance();
}

int DelegateHistory::columnCount(int pageWidth)
{
    // At least one column, even for a page narrower than kMinCardPitch or of width 0.
    return qMax(1, pageWidth / kMinCardPitch);
}

// Cards narrow down to the smallest pitch before a row loses one: no card is cut at the page's edges.
int DelegateHistory::cardPitch(int pageWidth)
{
    // Each column gets an equal share of the page, capped at kCardPitch; a negative width counts
    // as 0.
    return qMin(int(kCardPitch), qMax(pageWidth, 0) / columnCount(pageWidth));
}

QRect DelegateHistory::pictureRect(int pageWidth, int card, int rowTop)
{
    const int pitch = cardPitch(pageWidth);
    // Width left over is split between both sides to centre the row; e.g. if 3 columns of pitch
    // 150 sit on a 500 page, 50 is left, so card 0 starts at 25 and card 1 at 175.
    const int x = (pageWidth - columnCount(pageWidth) * pitch) / 2 + card * pitch;
    return QRect(x, rowTop + kPictureTop, pitch - kCardGap, kPictureHeight);
}

QRect DelegateHistory::labelRect(int pageWidth, int card, int rowTop)
{
    const QRect picture = pictureRect(pageWidth, card, rowTop);
    // The label takes the picture's x and width, at a fixed offset below the row top.
    return QRect(picture.x(), rowTop + kLabelTop, picture.width(), kLabelHeight);
}

void DelegateHistory::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width();
    // A fresh font at 12 pixels, independent of the view's font.
    QFont font;
    font.setPixelSize(kFontPixels);
    painter->setFont(font);
    const int columns = columnCount(width);
    for (int card = 0; card < columns; ++card) {
        const HISTORY_ITEM_INFO* record = recordOf(index, card, columns);
        if (!record)
            break;
        const QRect picture = pictureRect(width, card, option.rect.top());
        painter->save();
        painter->setPen(Qt::NoPen);
        paintPicture(painter, picture, record->deviceId);
        // The dark veil and play badge need both the view's mouse-over state and the record's
        // hover mark set by editorEvent; marks left from other rows therefore stay unpainted.
        if ((option.state & QStyle::State_MouseOver) && record->hovered) {
            painter->setBrush(QColor(QStringLiteral("#60000000")));
            painter->drawRoundedRect(picture, 4, 4);
            drawCentred(painter, picture, *GlobalObj::s_pixPlay);
        }
        // Restored before the label so the no-pen state set for the picture does not hide the
        // text.
        painter->restore();
        painter->setPen(QColor(QStringLiteral("#666666")));
        const QRect label = labelRect(width, card, option.rect.top());
        const QString name = painter->fontMetrics().elidedText(record->name, Qt::ElideMiddle, label.width());
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
}

void DelegateHistory::paintPicture(QPainter* painter, const QRect& area, const QString& deviceId) const
{
    MgrDevThumbnail* thumbnails = Base::CSingleton<VnDataCore>::Instance().thumbnailManager();
    const QPixmap picture = thumbnails ? thumbnails->GetThumbnail(deviceId) : QPixmap();
    if (picture.isNull()) {
        // While the picture is missing, it is requested and a grey rounded box with the logo in
        // its centre is drawn instead.
        requestPicture(deviceId);
        painter->setBrush(QColor(QStringLiteral("#EDEDED")));
        painter->drawRoundedRect(area, 4, 4);
        drawCentred(painter, area, *GlobalObj::s_pixLogTp);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(roundedRectPath(area, 8));
    // The picture is stretched to the card without keeping its aspect and clipped to corners of
    // radius 8.
    painter->drawPixmap(area, picture.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    painter->restore();
}

void DelegateHistory::requestPicture(const QString& deviceId) const
{
    MgrDevThumbnail* thumbnails = Base::CSingleton<VnDataCore>::Instance().thumbnailManager();
    // Nothing is ever removed from m_requested, so each device is requested at most once per
    // delegate; the insert reports false for a device already asked for.
    if (!thumbnails || !m_requested.insert(deviceId).second)
        return;
    // Other factory types go through RequestAddSelfThumbnail.
    if (GetCameraFactoryType(deviceId) == kStoredPictureType)
        thumbnails->RequestThumbnail(deviceId);
    else
        thumbnails->RequestAddSelfThumbnail(deviceId);
}

QSize DelegateHistory::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Row 0 takes the spacer height, and every other row takes the card row height.
    return QSize(option.rect.width(), index.row() == 0 ? kSpacerHeight : kRowHeight);
}

bool DelegateHistory::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const int width = option.rect.width();
    // Only moves and releases are handled; presses and other events go to the base class.
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int columns = columnCount(width);
    const int top = option.rect.top();
    if (event->type() == QEvent::MouseButtonRelease) {
        if (mouse->button() != Qt::LeftButton)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A left release plays the first card whose picture holds the pointer; a release on a
        // label or a gap does nothing but is still consumed.
        for (int card = 0; card < columns; ++card) {
            const HISTORY_ITEM_INFO* record = recordOf(index, card, columns);
            if (!record)
                break;
            if (pictureRect(width, card, top).contains(mouse->pos())) {
                emit signalPlayDevice(record->deviceId);
                break;
            }
        }
        return true;
    }
    bool tipShown = false;
    bool overPicture = false;
    for (int card = 0; card < columns; ++card) {
        // The const_cast writes the hover mark into the model's record, and paint reads it back.
        auto* record = const_cast<HISTORY_ITEM_INFO*>(recordOf(index, card, columns));
        if (!record)
            break;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Tips are throttled to one per kTipIntervalMs across all cards and rows, timed from the
        // last tip shown.
        if (labelRect(width, card, top).contains(mouse->pos()) && now - m_lastTipMs >= kTipIntervalMs) {
            // Names come from the cloud or a sharer: shown as text, never as markup.
            QToolTip::showText(mouse->globalPos(), Qt::convertFromPlainText(record->name, Qt::WhiteSpaceNormal));
            m_lastTipMs = now;
            tipShown = true;
        }
        // Every card's mark in this row is rewritten on each move, which clears cards the pointer
        // has left.
        const bool hovered = pictureRect(width, card, top).contains(mouse->pos());
        record->hovered = hovered ? 1 : 0;
        overPicture = overPicture || hovered;
    }
    // Any tip is hidden when this move showed none, including a move over a label while the
    // throttle holds the tip back.
    if (!tipShown)
        QToolTip::hideText();
    applyHoverCursor(overPicture);
    return true;
}
