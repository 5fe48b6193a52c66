/*
 * Holds the row handling shared by the store trees' delegates. editorEvent sorts mouse input into
 * presses, double clicks and moves, and the click timer turns an unanswered press into
 * singleClicked. The drawing helpers place the indent, arrow and elided name for the subclasses'
 * paint code. Subclasses supply both click handlers and the x where the arrow area starts.
 */
#include "StoreTreeDelegateBase.h"

#include "HoverCursor.h"

#include "datacore/TreeItemRecords.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr int kLevelIndent = 12;
constexpr int kFontPixels = 14;
constexpr int kArrowGap = 4;
constexpr int kNameGap = 20;
constexpr int kAfterNameGap = 8;

} // namespace

StoreTreeDelegateBase::StoreTreeDelegateBase(int arrowAreaLeft, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_arrowAreaLeft(arrowAreaLeft)
    , m_clickTimer(new QTimer)
    , m_pictures(StorePictures::shared())
{
    m_clickTimer->setInterval(kClickMs);
    // The timer repeats, but slotSingleClicked stops it at its first timeout.
    connect(m_clickTimer, SIGNAL(timeout()), this, SLOT(slotSingleClicked()));
}

StoreTreeDelegateBase::~StoreTreeDelegateBase()
{
    delete m_clickTimer;
}

QSize StoreTreeDelegateBase::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kRowHeight);
    return size;
}

bool StoreTreeDelegateBase::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        // Stopping the timer cancels the first press's single click, even for a non-left double
        // click, which then goes to the base class.
        m_clickTimer->stop();
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        doubleClicked(index, itemOf(index));
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            // A persistent index, so a model rebuild before the timeout shows up as an invalid
            // index.
            m_pressedIndex = index;
            m_clickTimer->start();
            return true;
        }
        if (press->button() == Qt::RightButton) {
            // A right press leaves the timer alone, so a pending left single click still fires.
            emit signalMore(index, press->pos());
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        // Every move is consumed here and never reaches the base class.
        hover(static_cast<QMouseEvent*>(event), option, itemOf(index));
        return true;
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool StoreTreeDelegateBase::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString name = index.data(Qt::ToolTipRole).toString();
    if (name.isEmpty()) {
        // An empty name hides any tip left from another row rather than showing an empty one.
        QToolTip::hideText();
        return true;
    }
    // Names come from the cloud and from other accounts: never markup.
    QToolTip::showText(
        event->globalPos(), Qt::convertFromPlainText(name, Qt::WhiteSpaceNormal), view->viewport(), option.rect);
    return true;
}

void StoreTreeDelegateBase::slotSingleClicked()
{
    // An inactive timer means a double click has already taken over, so nothing is answered.
    if (!m_clickTimer->isActive())
        return;
    m_clickTimer->stop();
    // A rebuild of the model since the press leaves the persistent index invalid.
    const QModelIndex pressed = m_pressedIndex;
    singleClicked(pressed, pressed.isValid() ? itemOf(pressed) : nullptr);
}

void StoreTreeDelegateBase::hover(
    const QMouseEvent* event, const QStyleOptionViewItem& option, const StoreTreeItem* item) const
{
    const QRect& row = option.rect;
    // For example, a level-2 row at x 0, with arrowAreaLeft 10 and height 30, gives an area from x
    // 34 that is 30 wide and 25 high.
    const QRect arrowArea(row.left() + (item ? item->level : 0) * kLevelIndent + m_arrowAreaLeft, row.top(),
        row.height(), row.height() - 5);
    // Only rows with children get the hand; a row without an item never does.
    applyHoverCursor(item && item->info.childCount != 0 && arrowArea.contains(event->pos()));
}

StoreTreeItem* StoreTreeDelegateBase::itemOf(const QModelIndex& index)
{
    return static_cast<StoreTreeItem*>(index.internalPointer());
}

QFont StoreTreeDelegateBase::rowFont()
{
    QFont font;
    font.setPixelSize(kFontPixels);
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    return font;
}

int StoreTreeDelegateBase::pictureMiddle(const QRect& row)
{
    const int bottom = row.top() + row.height() - 1;
    // For example, a row with top 0 and height 30 has bottom 29, so the middle is 29 / 2 + 2 = 16,
    // two pixels below centre.
    return (row.top() + bottom) / 2 + 2;
}

void StoreTreeDelegateBase::drawPicture(QPainter* painter, int x, int middle, const QPixmap& picture)
{
    painter->drawPixmap(x, middle - picture.height() / 2, picture);
}

void StoreTreeDelegateBase::drawText(QPainter* painter, int x, const QRect& row, const QString& text)
{
    const int width = painter->fontMetrics().horizontalAdvance(text);
    painter->drawText(QRect(x, row.top(), width, row.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

int StoreTreeDelegateBase::drawArrow(
    QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x) const
{
    // The indent applies even without an arrow, so the x answered lines up rows with and without
    // children.
    x += item.level * kLevelIndent;
    if (item.info.childCount != 0) {
        const bool open = option.state & QStyle::State_Open;
        drawPicture(painter, x, pictureMiddle(option.rect), open ? m_pictures.downArrow : m_pictures.rightArrow);
    }
    return x;
}

int StoreTreeDelegateBase::drawNodeName(
    QPainter* painter, const QStyleOptionViewItem& option, const StoreTreeItem& item, int x, int reserved) const
{
    const QRect& row = option.rect;
    // Names line up whether or not the node has an arrow.
    x += m_pictures.downArrow.width() + kArrowGap;
    painter->setFont(rowFont());
    // For example, a row 300 wide with x 50, a camera picture 20 wide and 30 reserved leaves 300 −
    // 50 − 20 − 30 − 20 = 180 pixels. Longer names are cut in the middle.
    const int nameWidth = row.width() - x - m_pictures.camera.width() - reserved - kNameGap;
    // Child rows are drawn grey; top-level rows keep the painter's current pen.
    if (item.level > 0)
        painter->setPen(QColor(QStringLiteral("#666666")));
    const QString name = painter->fontMetrics().elidedText(item.info.name, Qt::ElideMiddle, nameWidth);
    drawText(painter, x, row, name);
    return x + painter->fontMetrics().horizontalAdvance(name) + kAfterNameGap;
}
