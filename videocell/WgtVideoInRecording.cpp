/*
 * Builds the fixed-size badge: a frame holding a red dot, a time label and a stop button, centred
 * in a row. startRecordUi shows the badge and stopRecordUi hides it. setRecordTime writes the
 * seconds its owner pushes, and timeText turns those seconds into hh:mm:ss. A click on the stop
 * button is re-emitted as signalStopRecord; the badge itself acts on nothing.
 */
#include "WgtVideoInRecording.h"

#include "CentredRow.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

WgtVideoInRecording::WgtVideoInRecording(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtVideoInRecording"));
    setWindowTitle(tr("WgtVideoInRecording"));
    // A fixed size, so its owner can place it from its width and height.
    setFixedSize(172, 42);
    setStyleSheet(
        QStringLiteral("QFrame#fm_Background{background:rgba(60,60,60,60);}"
                       "QLabel#lab_Time{font:12px;color:#FFFFFF;}"
                       "QPushButton#pBtn_StopRecord{background:#00A4FF;border-radius:12px;color:#FFFFFF;font:12px;"
                       "padding-left:8px;padding-right:8px;padding-top:6px;padding-bottom:6px;}"
                       "QPushButton#pBtn_StopRecord:hover{background:#60C6FF;}"
                       "QPushButton#pBtn_StopRecord:pressed{background:#0093E5;}"));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QFrame(this);
    background->setObjectName(QStringLiteral("fm_Background"));
    background->setFrameShape(QFrame::StyledPanel);
    background->setFrameShadow(QFrame::Raised);
    outer->addWidget(background);
    auto* row = new QHBoxLayout(background);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    auto* dot = new QLabel(background);
    dot->setObjectName(QStringLiteral("lab_RedIco"));
    dot->setFixedSize(16, 16);
    dot->setPixmap(QPixmap(QStringLiteral(":/Oravin/Assets/Image/red_dot.png")));
    m_time = new QLabel(background);
    m_time->setObjectName(QStringLiteral("lab_Time"));
    m_stop = new QPushButton(background);
    m_stop->setObjectName(QStringLiteral("pBtn_StopRecord"));
    m_stop->setFixedHeight(24);
    m_stop->setText(tr("Stop Record"));
    addCentred(row, { dot, m_time, m_stop });

    // The label reads 00:00:00 from construction, before any recording starts.
    m_time->setText(timeText(0));
    // A signal-to-signal connection: a click re-emits signalStopRecord directly.
    connect(m_stop, &QPushButton::clicked, this, &WgtVideoInRecording::signalStopRecord);
}

// For example, 3725 seconds is 1 h 2 min 5 s, giving "01:02:05". 90000 seconds gives "01:00:00",
// because the day part is dropped.
QString WgtVideoInRecording::timeText(qint64 seconds)
{
    // A moment at UTC itself, never the local zone, so the text is the length.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::OffsetFromUTC, 0).toString(QStringLiteral("hh:mm:ss"));
}

void WgtVideoInRecording::startRecordUi()
{
    m_time->setText(timeText(0));
    show();
}

void WgtVideoInRecording::setRecordTime(qint64 seconds)
{
    m_time->setText(timeText(seconds));
    m_time->update();
}

void WgtVideoInRecording::stopRecordUi()
{
    hide();
}
