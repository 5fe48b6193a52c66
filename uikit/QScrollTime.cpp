/*
 * Builds the time picker from up to three list columns, each fed by a QTimeModel and painted by a
 * QScrollTimeDelegate. The constructor lays out the widgets, sets up each column, wires clicks and
 * scroll-bar moves, and only then sets the starting time. Scrolling is what edits: when a column's
 * scroll value changes, the row under the viewport centre is checked against m_selectionBand,
 * snapped into it if it sticks out, and its value written into m_editedTime. Confirm copies the
 * edited time into m_confirmedTime, while cancel only reports the confirmed one. The event filter
 * swallows mouse events whose position falls in the band rectangle.
 */
#include "QScrollTime.h"

#include "QScrollTimeDelegate.h"
#include "QTimeModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Height of a full row as the delegate sizes it; every scroll target is a multiple of it.
constexpr int kRowHeight = 35;
// The three blank rows above the first value: 35 + 17 + 35 pixels, and a half.
constexpr double kBandTop = 87.5;

// Both scroll bars are hidden, but the vertical one still holds the position that the picker sets
// and listens to.
QListView* columnList(QWidget* parent, const char* name, QHBoxLayout* row)
{
    auto* list = new QListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(list);
    return list;
}

} // namespace

QScrollTime::QScrollTime(bool showCurrentTime, int hourRows, int minuteRows, int secondRows, QWidget* parent)
    : QFrame(parent)
{
    // The columns need their lists, so the widgets are built before any column is set up.
    setupUi();
    setupColumn(m_hour, hourRows, "hourDelegate");
    setupColumn(m_minute, minuteRows, "minDelegate");
    setupColumn(m_second, secondRows, "secDelegate");
    setStyleSheet(QStringLiteral(
        "#frameScroll,#listViewHour,#listViewMinute,#listViewSecond {background:transparent;border-style:solid;}"
        "#frame {border-top:1px solid #D1D1D1;}"
        "#pBScrollConfirm,#pBScrollCancel{border:none;color:#58BBE4;background:#FFFFFF;font-size:12px;}"
        "#pBScrollConfirm:hover,#pBScrollCancel:hover{color:#79C8E9;background:#FFFFFF;font-size:12px;}"
        "#pBScrollConfirm:pressed,#pBScrollCancel:pressed{color:#4695B6;background:#FFFFFF;font-size:12px;}"));
    // Hidden columns are wired too; the scroll slot finds its column by scroll bar, not by list.
    for (const Column* column : { &m_hour, &m_minute, &m_second }) {
        connect(column->list, &QListView::clicked, this, &QScrollTime::slotTimeClicked);
        connect(
            column->list->verticalScrollBar(), &QScrollBar::valueChanged, this, &QScrollTime::slotTimeChangedByScorll);
    }
    // Cancel does not roll back m_editedTime or the columns; it only reports the last confirmed
    // time and the format for the owner to act on.
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit signalCancelClicked(m_confirmedTime, timeFormat()); });
    // The confirm signal carries nothing, so listeners read confirmedTime() after it.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        m_confirmedTime = m_editedTime;
        emit signalConfirmClicked();
    });
    setContentsMargins(8, 8, 8, 8);
    const QRect contents = contentsRect();
    // With the 8-pixel margins the contents start at (8, 8), so the band's top is 8 + int(87.5) =
    // 95 and it covers y 95 to 129.
    m_selectionBand = QRect(contents.left(), contents.top() + int(kBandTop), contents.width(), kRowHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    // A fixed midnight rather than a null QTime, because setTime ignores invalid times.
    setTime(showCurrentTime ? QTime::currentTime() : QTime(0, 0, 0));
}

QScrollTime::~QScrollTime() = default;

void QScrollTime::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QScrollTimeFrame"));
    resize(120, 242);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* scrollFrame = new QFrame(this);
    scrollFrame->setObjectName(QStringLiteral("frameScroll"));
    scrollFrame->setFrameShape(QFrame::StyledPanel);
    scrollFrame->setFrameShadow(QFrame::Raised);
    // 192 = 35 + 17 + 35 for the blank rows above, 35 for the band row and 2 × 35 below, so
    // exactly six rows fit.
    scrollFrame->setFixedHeight(192);
    auto* lists = new QHBoxLayout(scrollFrame);
    lists->setObjectName(QStringLiteral("horizontalLayout_2"));
    lists->setSpacing(0);
    lists->setContentsMargins(0, 0, 0, 0);
    m_hour.list = columnList(scrollFrame, "listViewHour", lists);
    m_minute.list = columnList(scrollFrame, "listViewMinute", lists);
    m_second.list = columnList(scrollFrame, "listViewSecond", lists);
    column->addWidget(scrollFrame);

    auto* buttonFrame = new QFrame(this);
    buttonFrame->setObjectName(QStringLiteral("frame"));
    buttonFrame->setFrameShape(QFrame::StyledPanel);
    buttonFrame->setFrameShadow(QFrame::Raised);
    auto* buttons = new QHBoxLayout(buttonFrame);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_confirm = new QPushButton(tr("确定"), buttonFrame);
    m_confirm->setObjectName(QStringLiteral("pBScrollConfirm"));
    m_cancel = new QPushButton(tr("取消"), buttonFrame);
    m_cancel->setObjectName(QStringLiteral("pBScrollCancel"));
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    column->addWidget(buttonFrame);
}

void QScrollTime::setupColumn(Column& column, int count, const char* delegateName)
{
    // A hidden column gets no model or delegate; later code checks the visible flag before
    // scrolling it.
    column.visible = count >= 1;
    if (!column.visible) {
        column.list->hide();
        return;
    }
    // Parented to the picker, whose width the delegate reads while painting.
    auto* delegate = new QScrollTimeDelegate(this);
    delegate->setObjectName(QLatin1String(delegateName));
    column.list->setItemDelegate(delegate);
    // For 24 hours the list has rows 0 to 28: three blank, 24 values, two blank.
    column.list->setModel(new QTimeModel(count, this));
    column.list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Mouse events on the viewport now pass through eventFilter first.
    column.list->viewport()->installEventFilter(this);
}

// Concatenates the parts and drops a trailing colon: hours and minutes give "HH:mm:", then
// "HH:mm"; hours and seconds give "HH:ss"; none give an empty string.
QString QScrollTime::formatOf(bool hours, bool minutes, bool seconds)
{
    QString format;
    if (hours)
        format += QStringLiteral("HH:");
    if (minutes)
        format += QStringLiteral("mm:");
    if (seconds)
        format += QStringLiteral("ss");
    if (format.endsWith(QLatin1Char(':')))
        format.chop(1);
    return format;
}

void QScrollTime::setTime(const QTime& time)
{
    // The confirmed time and the scroll positions are left as they were.
    if (!time.isValid()) {
        m_editedTime = QTime(0, 0, 0);
        return;
    }
    // Both times start equal, so a cancel right after reports this same time.
    m_confirmedTime = m_editedTime = time;
    scrollToTime(m_confirmedTime);
}

void QScrollTime::scrollToTime(const QTime& time)
{
    // A list lays out its rows, and so gets its scroll range, only after it is shown.
    for (const Column* column : { &m_hour, &m_minute, &m_second }) {
        if (column->visible)
            column->list->doItemsLayout();
    }
    // The row counts the blank rows and scrollListToRow subtracts them again: hour 5 scrolls to 5
    // × 35 = 175, which puts row 8 (value 05) at viewport y 87, the band's row.
    scrollListToRow(m_hour.list, time.hour() + QTimeModel::kTopBlankRows);
    scrollListToRow(m_minute.list, time.minute() + QTimeModel::kTopBlankRows);
    scrollListToRow(m_second.list, time.second() + QTimeModel::kTopBlankRows);
}

void QScrollTime::showEvent(QShowEvent* event)
{
    // A time set before the first showing could not scroll the columns yet.
    QFrame::showEvent(event);
    scrollToTime(m_editedTime);
}

void QScrollTime::scrollListToRow(QListView* list, int row)
{
    const Column* column = columnOf(list);
    if (column && column->visible)
        list->verticalScrollBar()->setValue((row - QTimeModel::kTopBlankRows) * kRowHeight);
}

QScrollTime::Column* QScrollTime::columnOf(const QObject* list)
{
    for (Column* column : { &m_hour, &m_minute, &m_second }) {
        if (column->list == list)
            return column;
    }
    return nullptr;
}

void QScrollTime::slotTimeChangedByScorll()
{
    Column* column = nullptr;
    for (Column* candidate : { &m_hour, &m_minute, &m_second }) {
        // sender() is the scroll bar that emitted valueChanged, so columns are matched by scroll
        // bar.
        if (candidate->list->verticalScrollBar() == sender())
            column = candidate;
    }
    if (!column)
        return;
    QListView* list = column->list;
    // The centre of the 192-pixel viewport is y 96, inside the band row.
    const QModelIndex index = list->indexAt(list->viewport()->rect().center());
    if (!index.isValid())
        return;
    // Shifted by the frame's content offset so the cell can be compared with m_selectionBand.
    const QRect cell = list->visualRect(index).translated(contentsRect().topLeft());
    // A row left partly outside the band by pixel scrolling is snapped back. At scroll 190, value
    // 05 sits at viewport y 72 to 107 and snaps to 175. That setValue emits valueChanged again, so
    // this slot runs once more for the new position.
    if ((m_selectionBand & cell) != cell) {
        scrollListToRow(list, index.row());
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    // Blank rows have no text, so a blank row in the centre changes nothing.
    if (text.isEmpty())
        return;
    const int value = text.toInt();
    QTime edited = m_editedTime;
    // Only the moved column's part is written: minute 07 on 10:20:30 gives 10:07:30.
    if (column == &m_hour && value != edited.hour())
        edited.setHMS(value, edited.minute(), edited.second());
    else if (column == &m_minute && value != edited.minute())
        edited.setHMS(edited.hour(), value, edited.second());
    else if (column == &m_second && value != edited.second())
        edited.setHMS(edited.hour(), edited.minute(), value);
    // timeChanged fires only on a real change, not for every pixel scrolled.
    if (edited != m_editedTime) {
        m_editedTime = edited;
        emit timeChanged(m_editedTime, timeFormat());
    }
}

void QScrollTime::slotTimeClicked(const QModelIndex& index)
{
    if (auto* list = qobject_cast<QListView*>(sender()))
        scrollListToRow(list, index.row());
}

bool QScrollTime::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed only on viewports; this check keeps other watched objects out.
    const bool viewport = watched == m_hour.list->viewport() || watched == m_minute.list->viewport()
        || watched == m_second.list->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (viewport && m_selectionBand.contains(static_cast<QMouseEvent*>(event)->pos()))
            return true;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}
