/*
 * Shows one device's alarm events as a grid of AlarmVideoItemWidget rows in a scroll area, and
 * opens a single WgtPlayBack over the list when a row's thumbnail is pressed. setEventItems and
 * setZrEventItems rebuild the content with resetContent, make one row per event and connect its
 * play signal, then fitRows sizes and places the rows from the page width. fitRows runs again on
 * every resize and whenever a load-more button is shown or hidden, because the content height
 * counts the visible buttons. Clicks on either button become signalLoadMore. The player is either
 * handed in by the caller or made and owned here.
 */
#include "AlarmVediosSubPage.h"

#include "AlarmVideoItemWidget.h"
#include "WgtPlayBack.h"
#include "ZRAlarmVedioPresenter.h"
#include "devicerecords/AlarmEventModel.h"

#include <QDateTime>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Milliseconds since the epoch, shown in local time.
QString timeText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(kTimeFormat);
}

// The platform's alarm type as the player's title icon: 1 motion, 2 sound, 0 none.
int iconType(const QString& alarmType)
{
    if (alarmType == QLatin1String("VOICE"))
        return 2;
    if (alarmType == QLatin1String("MoveDetection") || alarmType == QLatin1String("PEOPLE"))
        return 1;
    return 0;
}

} // namespace

// m_ownPlayer is declared before m_player, so it is already built when m_player reads
// m_ownPlayer.get() here.
AlarmVediosSubPage::AlarmVediosSubPage(QWidget* parent, WgtPlayBack* player)
    : QWidget(parent)
    , m_ownPlayer(player ? nullptr : new WgtPlayBack(nullptr))
    , m_player(player ? player : m_ownPlayer.get())
{
    setObjectName(QStringLiteral("AlarmVediosSubPage"));
    setWindowTitle(QStringLiteral("AlarmVediosSubPage"));
    resize(777, 523);
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    auto* placeholder = new QWidget();
    placeholder->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    placeholder->setGeometry(0, 0, 757, 503);
    m_scrollArea->setWidget(placeholder);
    gridLayout->addWidget(m_scrollArea, 0, 0);
    initScrollArea();
}

// A player handed in belongs to the caller; our own has no parent and goes with the list.
AlarmVediosSubPage::~AlarmVediosSubPage() = default;

void AlarmVediosSubPage::initScrollArea()
{
    m_scrollArea->setBackgroundRole(QPalette::Light);
    m_scrollArea->setWidgetResizable(true);
    // No fixed minimum: the rows narrow with the page down to the main window's least width.
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:15px;background:transparent;}"
                       "QScrollBar::handle:vertical{min-height:50px;border-radius:5px;background:rgb(200,200,200);}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
}

QList<AlarmVideoItemWidget*> AlarmVediosSubPage::rows() const
{
    // findChildren searches recursively, so every row under the content is found. fitRows places
    // them in the order returned here. Before the first list there is no content and the list is
    // empty.
    return m_content ? m_content->findChildren<AlarmVideoItemWidget*>() : QList<AlarmVideoItemWidget*>();
}

// Both buttons share onLoadMoreAlarmVideo, which tells them apart by sender. They start hidden and
// appear only through showLoadMoreUp or showLoadMoreDown.
QPushButton* AlarmVediosSubPage::loadMoreButton(const char* name, const QString& text, int fontPx)
{
    auto* button = new QPushButton(text, m_content);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{color:rgb(23,174,255);background-color:rgb(206,255,255);"
                                         "border:1px groove rgb(23,174,255);border-radius:16px;padding-left:20px;"
                                         "padding-right:15px;font-family:\"Microsoft YaHei\",\"Noto Sans CJK SC\";"
                                         "font-size:%1px;}")
                              .arg(fontPx));
    connect(button, &QPushButton::clicked, this, &AlarmVediosSubPage::onLoadMoreAlarmVideo);
    button->hide();
    return button;
}

// Any pointers to the old buttons, grid or rows are dangling after this call, so it must run
// before new rows are made.
void AlarmVediosSubPage::resetContent()
{
    // Deleting the old content deletes its rows and, with them, their records.
    delete m_scrollArea->takeWidget();
    m_content = new QWidget();
    m_content->setObjectName(QStringLiteral("alarmListContent"));
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollArea->setWidget(m_content);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 30);
    m_btnUp = loadMoreButton("btnLoadMoreUp", QStringLiteral("点击向上加载更多视频"), 24);
    m_grid = new QGridLayout();
    m_grid->setSpacing(kGridSpacing);
    m_grid->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    m_btnDown = loadMoreButton("btnLoadMoreDown", QStringLiteral("点击向下加载更多视频"), 22);
    m_contentLayout->addWidget(m_btnUp, 0, Qt::AlignHCenter);
    // The grid gets stretch 128 and the buttons get 0, so any spare height goes to the grid.
    m_contentLayout->addLayout(m_grid, 128);
    m_contentLayout->addWidget(m_btnDown, 0, Qt::AlignHCenter);
}

// The number of rows of kMinRowWidth, with gaps and both margins, that fit in the width, capped at
// kRowsPerLine. For example, 1000 px gives (1000 - 40 + 14) / 164 = 5, and 500 px gives 2. A width
// too small for one row, or a negative width, still yields 1.
int AlarmVediosSubPage::columnsFor(int listWidth)
{
    const int fitting = (listWidth - 2 * kGridMargin + kGridSpacing) / (kMinRowWidth + kGridSpacing);
    return std::clamp(fitting, 1, int(kRowsPerLine));
}

// The free width is split evenly and kept between the least and greatest row width. For example,
// 500 px gives 2 columns, (500 - 40 - 14) / 2 = 223 px wide, and a height of 36 + 201 * 152 / 258
// = 154. At 280 px wide the row is 188 high.
QSize AlarmVediosSubPage::rowSize(int listWidth)
{
    const int columns = columnsFor(listWidth);
    const int spare = listWidth - 2 * kGridMargin - (columns - 1) * kGridSpacing;
    const int width = std::clamp(spare / columns, kMinRowWidth, kMaxRowWidth);
    // The picture keeps the proportions it has in a full-size row (258 x 152); the text line stays.
    return QSize(
        width, kRowTextHeight + (width - kRowPictureInset) * kPictureHeight / (kMaxRowWidth - kRowPictureInset));
}

// Does nothing before the first list is set.
void AlarmVediosSubPage::fitRows()
{
    if (!m_content)
        return;
    // From the page's own width, which a hidden page already has; room is kept for the vertical
    // scroll bar, so that its coming does not narrow the rows again.
    const QMargins margins = layout()->contentsMargins();
    const int listWidth = width() - margins.left() - margins.right() - kScrollBarWidth;
    const int columns = columnsFor(listWidth);
    const QSize row = rowSize(listWidth);
    const QList<AlarmVideoItemWidget*> all = rows();
    for (AlarmVideoItemWidget* item : all)
        m_grid->removeWidget(item);
    for (int i = 0; i < all.size(); ++i) {
        all[i]->setFixedSize(row);
        m_grid->addWidget(all[i], i / columns, i % columns, Qt::AlignVCenter);
    }
    const int n = all.size();
    const int used = std::min(n, columns);
    const int lines = (n + columns - 1) / columns;
    // Example: 7 rows of 180 x 129 in 5 columns use 5 * 180 + 4 * 14 + 40 = 996 px. The height is
    // 2 lines * (129 + 17) + 50 = 342, plus 80 for each shown button.
    const int width = n == 0 ? 0 : used * row.width() + (used - 1) * kGridSpacing + 2 * kGridMargin;
    int height = lines * (row.height() + kLineGap) + kListFooter;
    for (const QPushButton* button : { m_btnUp, m_btnDown })
        height += button->isHidden() ? 0 : kLoadMoreHeight;
    m_content->setMinimumSize(width, height);
    // With widgetResizable set, the content fills the viewport's width, while the minimum width
    // brings in the horizontal scroll bar once the rows no longer fit.
    m_content->setFixedHeight(height);
}

void AlarmVediosSubPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitRows();
}

void AlarmVediosSubPage::setEventItems(const QString& deviceId, const EventList& items)
{
    m_deviceId = deviceId;
    resetContent();
    for (size_t i = 0; i < items.size(); ++i) {
        // The row is made without a parent and then moved under the content. Only that move lets
        // rows() find it and lets resetContent delete it.
        auto* row = new AlarmVideoItemWidget(this, items[i], deviceId);
        row->setParent(m_content);
        connect(row, &AlarmVideoItemWidget::signalStart2Play, this, &AlarmVediosSubPage::onStart2Play);
    }
    // Placement and sizing run once, after all rows exist.
    fitRows();
}

void AlarmVediosSubPage::setZrEventItems(const QString& deviceId, QList<AlarmEventModel*> items)
{
    m_deviceId = deviceId;
    resetContent();
    for (int i = 0; i < items.size(); ++i) {
        // An entry that is null still gives a row, but setZrItemData leaves it without a record.
        auto* row = new AlarmVideoItemWidget(this);
        row->setParent(m_content);
        row->setZrItemData(items[i]);
        connect(row, &AlarmVideoItemWidget::signalStart2ZrPlay, this, &AlarmVediosSubPage::onStart2ZrPlay);
    }
    fitRows();
}

void AlarmVediosSubPage::showLoadMore(QPushButton* button, bool show)
{
    // Before the first list there are no buttons to show.
    if (!m_content || !button)
        return;
    button->setVisible(show);
    fitRows();
}

void AlarmVediosSubPage::showLoadMoreUp(bool show)
{
    showLoadMore(m_btnUp, show);
}

void AlarmVediosSubPage::showLoadMoreDown(bool show)
{
    showLoadMore(m_btnDown, show);
}

void AlarmVediosSubPage::closePlayer()
{
    // A hidden player is left alone.
    if (m_player && m_player->isVisible())
        m_player->on_pBtnClose_clicked();
}

void AlarmVediosSubPage::onLoadMoreAlarmVideo()
{
    // Only the two buttons are recognised as senders. A direct call, which has no sender, emits
    // nothing.
    if (sender() == m_btnDown)
        emit signalLoadMore(true);
    else if (sender() == m_btnUp)
        emit signalLoadMore(false);
}

void AlarmVediosSubPage::placeOverList()
{
    // The player takes the page's whole size, with its top-left at the scroll area's corner, given
    // in screen coordinates.
    m_player->resetControls();
    m_player->setFixedSize(width(), height());
    m_player->move(mapToGlobal(m_scrollArea->pos()));
}

void AlarmVediosSubPage::onStart2Play(EventItem& item)
{
    if (!m_player)
        return;
    placeOverList();
    // The event name is taken to be UTF-8 text.
    m_player->setDeviceName(QString::fromUtf8(item.eventName.c_str()));
    m_player->setDeviceId(m_deviceId);
    m_player->setPlayTime(timeText(item.startTime), timeText(item.endTime));
    m_player->setAlarmType(qint16(item.alarmType));
    m_player->show();
    m_player->StartPlay();
}

void AlarmVediosSubPage::onStart2ZrPlay(qulonglong startTime, qulonglong endTime)
{
    if (!m_player)
        return;
    // Read before show, which changes the player's visibility.
    const bool wasVisible = m_player->isVisible();
    placeOverList();
    // Name and icon of this row, not of the row played before.
    auto* row = qobject_cast<AlarmVideoItemWidget*>(sender());
    // A call that does not come from a row leaves the name empty and the icon 0.
    const AlarmEventModel* record = row ? row->record() : nullptr;
    // The clip's kind and its time of day as the row shows it, not the record's raw milliseconds.
    m_player->setDeviceName(record
            ? QStringLiteral("%1 %2").arg(ZRAlarmVedioPresenter::alarmTypeName(record->alarmType), row->timeText())
            : QString());
    // For example, "PEOPLE" gets the same icon as "MoveDetection", which is 1.
    m_player->setAlarmType(record ? iconType(record->alarmType) : 0);
    m_player->setPlayTime(timeText(qint64(startTime)), timeText(qint64(endTime)));
    m_player->setDeviceId(m_deviceId);
    m_player->show();
    // Showing a hidden player starts it; one already open is restarted on the new clip.
    if (wasVisible)
        m_player->StartPlay();
}
