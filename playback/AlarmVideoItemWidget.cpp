/*
 * One row of the alarm list: a fixed form holding a thumbnail, a name, the time and a type icon.
 * It is filled either from an SDK EventItem in the constructor or from an AlarmEventModel record
 * in setZrItemData. Thumbnails load on the global thread pool and come back through the
 * CSignalCtrlMsg hub's signalThumbnail. Every row hears that signal and keeps only the picture
 * whose id matches its own event or record. An event filter on the picture label turns a left
 * press into signalStart2ZrPlay when a record is set, and into signalStart2Play otherwise.
 */
#include "AlarmVideoItemWidget.h"

#include "cloud/ZRNetBaseMgr.h"
#include "devicerecords/AlarmEventModel.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/ThumbnailTask.h"
#include "media/VnPlaybackVideoMgr.h"
#include "provider/logbase/LogBase.h"
#include "uikit/QThumbnailLabel.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "Dud";

} // namespace

// The parent argument is ignored; the list page gives the row its parent later.
AlarmVideoItemWidget::AlarmVideoItemWidget(QWidget*)
    : QWidget(nullptr)
{
    buildForm();
}

AlarmVideoItemWidget::AlarmVideoItemWidget(QWidget*, EventItem item, const QString& deviceId)
    : QWidget(nullptr)
    , m_item(std::move(item))
{
    buildForm();
    m_lbName->setText(QString::fromUtf8(m_item.eventName.c_str()));
    m_lbName->setToolTip(m_lbName->text());
    m_lbTime->setText(VnPlaybackVideoMgr::deviceTime(m_item.startTime).toString(QStringLiteral("hh:mm:ss")));
    // The row connects before the task starts, so it cannot miss a result emitted quickly.
    listenForThumbnails();
    QThreadPool::globalInstance()->start(new ThumbnailTask(m_item, deviceId));
}

AlarmVideoItemWidget::~AlarmVideoItemWidget() = default;

void AlarmVideoItemWidget::buildForm()
{
    setObjectName(QStringLiteral("AlarmVideoItemWidget"));
    // This is the full-size row. The list page's fitRows overrides it with its own fixed size.
    setFixedSize(280, 188);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    m_lbPicture = new QThumbnailLabel(this);
    m_lbPicture->setObjectName(QStringLiteral("lbPicture"));
    m_lbPicture->setPixmap(QPixmap(QStringLiteral(":/AlarmVideo/Assets/Image/AlarmVideo/default_picture.png")));
    m_lbPicture->setScaledContents(false);
    m_lbPicture->setAlignment(Qt::AlignCenter);
    m_lbPicture->setStyleSheet(QStringLiteral("background-color: rgb(170,255,255); border-radius: 4px;"));
    verticalLayout->addWidget(m_lbPicture, 8);

    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    // The placeholder texts stay if no event or record ever fills the row.
    m_lbName = new QLabel(QStringLiteral("987654321"), this);
    m_lbName->setObjectName(QStringLiteral("lbName"));
    m_lbName->setTextFormat(Qt::PlainText);
    m_lbName->setStyleSheet(QStringLiteral("color: #666666;"));
    // In a narrow row the name gives way to the time; its tooltip keeps it whole.
    m_lbName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_lbTime = new QLabel(QStringLiteral("16:38"), this);
    m_lbTime->setObjectName(QStringLiteral("lbTime"));
    m_lbTime->setStyleSheet(QStringLiteral("color: #A9A9A9;"));
    m_lbTypeIcon = new QLabel(this);
    m_lbTypeIcon->setObjectName(QStringLiteral("lbTypeIcon"));
    m_lbTypeIcon->setPixmap(QPixmap(QStringLiteral(":/AlarmVideo/Assets/Image/AlarmVideo/person_moving.png")));
    m_lbTypeIcon->setContentsMargins(0, 0, 4, 0);
    horizontalLayout->addWidget(m_lbName);
    horizontalLayout->addStretch(1);
    horizontalLayout->addWidget(m_lbTime);
    horizontalLayout->addWidget(m_lbTypeIcon);
    verticalLayout->addLayout(horizontalLayout, 1);
    // The filter is what makes the picture clickable; see eventFilter.
    m_lbPicture->installEventFilter(this);
}

QString AlarmVideoItemWidget::nameText() const
{
    return m_lbName->text();
}

QString AlarmVideoItemWidget::timeText() const
{
    return m_lbTime->text();
}

void AlarmVideoItemWidget::listenForThumbnails()
{
    connect(&CSignalCtrlMsg::Instance(), &CSignalCtrlMsg::signalThumbnail, this,
        &AlarmVideoItemWidget::onThumbnailArrived2);
}

void AlarmVideoItemWidget::setZrItemData(AlarmEventModel* record)
{
    if (!record)
        return;
    // Being parented to the row, the record is deleted along with it.
    m_record = record;
    record->setParent(this);
    // The name line shows the raw alarmTime number.
    m_lbName->setText(QString::number(record->alarmTime));
    m_lbName->setToolTip(m_lbName->text());
    const QDateTime time = VnPlaybackVideoMgr::deviceTime(qint64(record->alarmTime));
    // If the time is not valid, the time label keeps its placeholder and the case is logged.
    if (time.isValid())
        m_lbTime->setText(time.toString(QStringLiteral("hh:mm:ss")));
    else
        VN_LOG_ERROR(kTag, "mAlarmTime is inValid, mAlarmTime={}", record->alarmTime);
    listenForThumbnails();
    loadZrThumbnail();
}

void AlarmVideoItemWidget::loadZrThumbnail()
{
    // With no image URL the default picture stays.
    if (!m_record || m_record->imageUrl.isEmpty())
        return;
    // Copies are taken so the worker never touches the record, which goes away with the row.
    const QString alarmId = m_record->alarmId;
    const QString imageUrl = m_record->imageUrl;
    QThreadPool::globalInstance()->start([alarmId, imageUrl] {
        // Decoded here; pixmaps belong to the GUI thread, where the hub lives.
        const QImage image = QImage::fromData(ZRNetBaseMgr::Instance().getFileDataRequest(imageUrl));
        auto& hub = CSignalCtrlMsg::Instance();
        // A queued call onto the hub's thread. Rows deleted in the meantime simply receive
        // nothing.
        QMetaObject::invokeMethod(
            &hub, [&hub, alarmId, image] { emit hub.signalThumbnail(alarmId, QPixmap::fromImage(image)); },
            Qt::QueuedConnection);
    });
}

void AlarmVideoItemWidget::onThumbnailArrived2(QString eventId, QPixmap pixmap)
{
    // Empty ids are dropped before any matching is done.
    if (eventId.isEmpty())
        return;
    if (eventId == QString::fromUtf8(m_item.eventId.c_str()))
        setThumbnail(pixmap);
    if (m_record && eventId == m_record->alarmId)
        setThumbnail(pixmap);
}

void AlarmVideoItemWidget::setThumbnail(const QPixmap& pixmap)
{
    m_lbPicture->setPictureLoaded(true);
    m_lbPicture->setPixmap(pixmap);
}

bool AlarmVideoItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_lbPicture)
        return QWidget::eventFilter(watched, event);
    // Anything other than a left press on the picture passes through unhandled.
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    if (m_record)
        emit signalStart2ZrPlay(m_record->vStartTime, m_record->vEndTime);
    else
        emit signalStart2Play(m_item);
    // The press is consumed, so the label sees no click.
    return true;
}
