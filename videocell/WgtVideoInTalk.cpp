/*
 * Builds the call badge: a hang-up button beside a column holding "In the call" and a time label,
 * with a one-second QTimer owned by the badge. startTalkUi resets m_elapsed, restyles the button
 * for duplex or intercom, starts the timer and shows the badge. Each timeout adds one second
 * through tick. stopTalkUi stops the timer and hides the badge. A click on the button is
 * re-emitted as signalStopTalk.
 */
#include "WgtVideoInTalk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Format for m_elapsed, a QTime, so the shown time runs from 00:00:00 to 23:59:59.
const QString kTimeFormat = QStringLiteral("hh:mm:ss");

} // namespace

WgtVideoInTalk::WgtVideoInTalk(QWidget* parent)
    : QFrame(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("WgtVideoInTalk"));
    setWindowTitle(tr("WgtVideoInTalk"));
    resize(158, 56);
    setMinimumSize(158, 56);
    // The height may grow to 60 px, but the width stays at 158 px.
    setMaximumSize(158, 60);
    setStyleSheet(QStringLiteral("QFrame#WgtVideoInTalk{background:#3CBDFF;}"
                                 "QLabel{font:bold 14px;color:#FFFFFF;}"));
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(12);
    row->setContentsMargins(10, 10, 10, 10);
    m_hangUp = new QPushButton(this);
    m_hangUp->setObjectName(QStringLiteral("pBtn_Ico"));
    m_hangUp->setFixedSize(36, 36);
    m_hangUp->setCursor(Qt::PointingHandCursor);
    m_hangUp->setToolTip(tr("<html><head/><body><p>Click to hang up</p></body></html>"));
    // Set again after each change of "duplex", so that its rules match anew.
    m_hangUp->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;}"
        "QPushButton[duplex=\"true\"]{border-image:url(:/Oravin/Assets/Image/Video/box_duplex_ing.png);}"
        "QPushButton[duplex=\"true\"]:hover{border-image:url(:/Oravin/Assets/Image/Video/box_duplex_ing_hover.png);}"
        "QPushButton[duplex=\"false\"]{border-image:url(:/Oravin/Assets/Image/Video/box_intercom.png);}"
        "QPushButton[duplex=\"false\"]:hover{border-image:url(:/Oravin/Assets/Image/Video/"
        "box_intercom_hover.png);}"));
    row->addWidget(m_hangUp);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(10);
    auto* words = new QLabel(this);
    words->setObjectName(QStringLiteral("label"));
    words->setText(tr("In the call"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("lab_Time"));
    m_time->setText(m_elapsed.toString(kTimeFormat));
    column->addWidget(words);
    column->addWidget(m_time);
    row->addLayout(column);

    // One tick per second. The timer runs only between startTalkUi and stopTalkUi.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &WgtVideoInTalk::tick);
    connect(m_hangUp, &QPushButton::clicked, this, &WgtVideoInTalk::signalStopTalk);
}

void WgtVideoInTalk::startTalkUi(bool duplex)
{
    // A bool property; the style sheet matches it as "true" or "false".
    m_hangUp->setProperty("duplex", duplex);
    // Applying the sheet again makes the duplex selectors match the new property value.
    m_hangUp->setStyleSheet(m_hangUp->styleSheet());
    // The count resets even when the timer is already running, and start() restarts its interval
    // too.
    m_elapsed = QTime(0, 0);
    m_time->setText(m_elapsed.toString(kTimeFormat));
    m_timer->start();
    show();
}

void WgtVideoInTalk::stopTalkUi()
{
    m_timer->stop();
    hide();
}

void WgtVideoInTalk::tick()
{
    // QTime::addSecs wraps past midnight: 23:59:59 plus one second gives 00:00:00.
    m_elapsed = m_elapsed.addSecs(1);
    m_time->setText(m_elapsed.toString(kTimeFormat));
}
