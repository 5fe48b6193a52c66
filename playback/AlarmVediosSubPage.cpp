#include "AlarmVediosSubPage.h"

#include "AlarmVideoItemWidget.h"
#include "WgtPlayBack.h"
#include "devicerecords/AlarmEventModel.h"

#include <QDateTime>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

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
    // No fixed minimum: a list of five rows to a line would make the main
    // window wider than most screens; narrower windows scroll sideways instead.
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
    return m_content ? m_content->findChildren<AlarmVideoItemWidget*>() : QList<AlarmVideoItemWidget*>();
}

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

void AlarmVediosSubPage::resetContent(int width, int height)
{
    // Deleting the old content deletes its rows and, with them, their records.
    delete m_scrollArea->takeWidget();
    m_content = new QWidget();
    m_content->setObjectName(QStringLiteral("alarmListContent"));
    m_content->setMinimumSize(width, height);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollArea->setWidget(m_content);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 30);
    m_btnUp = loadMoreButton("btnLoadMoreUp", QStringLiteral("点击向上加载更多视频"), 24);
    m_grid = new QGridLayout();
    m_grid->setSpacing(14);
    m_grid->setContentsMargins(20, 20, 20, 20);
    m_btnDown = loadMoreButton("btnLoadMoreDown", QStringLiteral("点击向下加载更多视频"), 22);
    m_contentLayout->addWidget(m_btnUp, 0, Qt::AlignHCenter);
    m_contentLayout->addLayout(m_grid, 128);
    m_contentLayout->addWidget(m_btnDown, 0, Qt::AlignHCenter);
}

namespace {

QSize contentSize(int n)
{
    const int lines = n / AlarmVediosSubPage::kRowsPerLine + (n % AlarmVediosSubPage::kRowsPerLine ? 1 : 0);
    return QSize(n > 4 ? 1624 : n * 320, int(lines * 2 * 102.5 + 50));
}

void placeRow(QGridLayout* grid, AlarmVideoItemWidget* row, int i)
{
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->setMinimumSize(280, 188);
    grid->addWidget(row, i / AlarmVediosSubPage::kRowsPerLine, i % AlarmVediosSubPage::kRowsPerLine, Qt::AlignVCenter);
}

} // namespace

void AlarmVediosSubPage::setEventItems(const QString& deviceId, const EventList& items)
{
    m_deviceId = deviceId;
    const QSize size = contentSize(int(items.size()));
    resetContent(size.width(), size.height());
    for (size_t i = 0; i < items.size(); ++i) {
        auto* row = new AlarmVideoItemWidget(this, items[i], deviceId);
        connect(row, &AlarmVideoItemWidget::signalStart2Play, this, &AlarmVediosSubPage::onStart2Play);
        placeRow(m_grid, row, int(i));
    }
}

void AlarmVediosSubPage::setZrEventItems(const QString& deviceId, QList<AlarmEventModel*> items)
{
    m_deviceId = deviceId;
    const QSize size = contentSize(items.size());
    resetContent(size.width(), size.height());
    for (int i = 0; i < items.size(); ++i) {
        auto* row = new AlarmVideoItemWidget(this);
        row->setZrItemData(items[i]);
        connect(row, &AlarmVideoItemWidget::signalStart2ZrPlay, this, &AlarmVediosSubPage::onStart2ZrPlay);
        placeRow(m_grid, row, i);
    }
}

void AlarmVediosSubPage::showLoadMore(QPushButton* button, bool show)
{
    if (!m_content || !button)
        return;
    int h = m_content->height();
    if (show && button->isHidden())
        h += kLoadMoreHeight;
    else if (!show && !button->isHidden())
        h -= kLoadMoreHeight;
    m_content->setFixedHeight(h);
    button->setVisible(show);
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
    if (m_player && m_player->isVisible())
        m_player->on_pBtnClose_clicked();
}

void AlarmVediosSubPage::onLoadMoreAlarmVideo()
{
    if (sender() == m_btnDown)
        emit signalLoadMore(true);
    else if (sender() == m_btnUp)
        emit signalLoadMore(false);
}

void AlarmVediosSubPage::placeOverList()
{
    m_player->resetControls();
    m_player->setFixedSize(width(), height());
    m_player->move(mapToGlobal(m_scrollArea->pos()));
}

void AlarmVediosSubPage::onStart2Play(EventItem& item)
{
    if (!m_player)
        return;
    placeOverList();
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
    const bool wasVisible = m_player->isVisible();
    placeOverList();
    // Name and icon of this row, not of the row played before.
    auto* row = qobject_cast<AlarmVideoItemWidget*>(sender());
    const AlarmEventModel* record = row ? row->record() : nullptr;
    m_player->setDeviceName(row ? row->nameText() : QString());
    m_player->setAlarmType(record ? iconType(record->alarmType) : 0);
    m_player->setPlayTime(timeText(qint64(startTime)), timeText(qint64(endTime)));
    m_player->setDeviceId(m_deviceId);
    m_player->show();
    // Showing a hidden player starts it; one already open is restarted on the new clip.
    if (wasVisible)
        m_player->StartPlay();
}
