/*
 * Slides a frameless toast with a single "pos" animation between a point just below the primary
 * screen's work area and its bottom-right corner. slotSetAlarmInfos retargets the slide inward,
 * plays the sound through m_playSound and hands the alarm to FireAlarmInfos. The close and enter
 * buttons retarget it outward and connect clearAll to finished, so the toast hides only when that
 * slide ends. The shared mapper fills the name, time and content. signalEnableBtns drives the
 * arrows, counter and red dot.
 */
#include "CPopMsgTipsDlg.h"
#include "ui_CPopMsgTipsDlg.h"

#include "FireAlarmInfos.h"

#include "foundation/CSignalCtrlMsg.h"
#include "foundation/SoundManager.h"

#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDir>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

// One duration, in milliseconds, for both the slide in and the slide out.
constexpr int kSlideMs = 100;

} // namespace

CPopMsgTipsDlg::CPopMsgTipsDlg(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CPopMsgTipsDlg>())
    , m_animation(new QPropertyAnimation(this, "pos", this))
    , m_sound(new SoundManager(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    m_animation->setDuration(kSlideMs);
    // The default player reuses the single SoundManager and resets its file only when the path
    // differs. setSoundPlayer replaces this player.
    m_playSound = [sound = m_sound](const QString& file) {
        if (sound->soundFile() != file)
            sound->setSoundFile(file);
        sound->play();
    };
    // Starts just below the work area, so the first push slides up from there.
    move(cornerPos(false));

    FireAlarmInfos& alarms = FireAlarmInfos::Instance();
    QDataWidgetMapper* mapper = alarms.getMapper();
    mapper->addMapping(ui->deviceName, FireAlarmInfos::ColDeviceName);
    mapper->addMapping(ui->alarmTime, FireAlarmInfos::ColTimeText);
    mapper->addMapping(ui->alarmContent, FireAlarmInfos::ColContent);

    connect(ui->m_pBtnClose, &QPushButton::clicked, this, &CPopMsgTipsDlg::closeAnimation);
    connect(ui->m_pBtnEnter, &QPushButton::clicked, this, &CPopMsgTipsDlg::onEnter);
    connect(&alarms, &FireAlarmInfos::signalEnableBtns, this, &CPopMsgTipsDlg::slotEnableBtns);
    CSignalCtrlMsg& hub = CSignalCtrlMsg::Instance();
    connect(&hub, &CSignalCtrlMsg::signalLogout, this, &QWidget::hide);
    connect(&hub, &CSignalCtrlMsg::signalAlarmWgtClose, this, &QWidget::hide);
}

CPopMsgTipsDlg::~CPopMsgTipsDlg() = default;

void CPopMsgTipsDlg::setMainWindow(QWidget* window)
{
    m_mainWindow = window;
}

QString CPopMsgTipsDlg::soundPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Assets/sound/smokeMsg.wav"));
}

void CPopMsgTipsDlg::setSoundPlayer(std::function<void(const QString& file)> player)
{
    m_playSound = std::move(player);
}

void CPopMsgTipsDlg::slotSetAlarmInfos(QJsonObject obj)
{
    ui->m_pLabelRedDot->show();
    // Without this disconnect, the end of this slide-in would run clearAll and hide the new alarm
    // when a slide-out had been started before.
    disconnect(m_animation, &QPropertyAnimation::finished, this, &CPopMsgTipsDlg::clearAll);
    m_animation->stop();
    // Starting from the current position lets an interrupted slide turn around without a jump.
    m_animation->setStartValue(pos());
    m_animation->setEndValue(cornerPos(true));
    m_animation->start();
    show();
    // The sound plays on every push, also while the toast is already shown.
    m_playSound(soundPath());
    FireAlarmInfos::Instance().setAlarmInfos(obj);
}

void CPopMsgTipsDlg::closeAnimation()
{
    m_animation->stop();
    m_animation->setStartValue(pos());
    m_animation->setEndValue(cornerPos(false));
    // UniqueConnection keeps repeated closes from stacking connections; clearAll removes the
    // connection again.
    connect(m_animation, &QPropertyAnimation::finished, this, &CPopMsgTipsDlg::clearAll, Qt::UniqueConnection);
    m_animation->start();
}

void CPopMsgTipsDlg::clearAll()
{
    // Disconnects so that later slide-ins end without hiding the toast.
    disconnect(m_animation, &QPropertyAnimation::finished, this, &CPopMsgTipsDlg::clearAll);
    hide();
}

void CPopMsgTipsDlg::slotEnableBtns(int index, int total)
{
    ui->m_pBtnTabLeft->setEnabled(index > 0);
    ui->m_pBtnTabRight->setEnabled(index < total - 1);
    ui->m_pLabelCount->setText(QStringLiteral("%1/%2").arg(index + 1).arg(total));
    // One record always shows the dot. Otherwise the dot is hidden only on reaching the last index
    // and is left as it was elsewhere. For example, with total 3, index 2 hides it and index 1
    // changes nothing.
    if (total == 1)
        ui->m_pLabelRedDot->show();
    else if (index == total - 1)
        ui->m_pLabelRedDot->hide();
}

void CPopMsgTipsDlg::on_m_pBtnTabLeft_clicked()
{
    FireAlarmInfos::Instance().slotPrevious();
}

void CPopMsgTipsDlg::on_m_pBtnTabRight_clicked()
{
    FireAlarmInfos::Instance().slotNext();
}

void CPopMsgTipsDlg::onEnter()
{
    // The toast always slides out and loses its dot. Type 0 asks for the fire-control dialog. Type
    // 1 restores the main window only when it is still alive and minimised. Other types only close
    // the toast.
    closeAnimation();
    ui->m_pLabelRedDot->hide();
    switch (FireAlarmInfos::Instance().currentAlarmType()) {
    case 0:
        emit signalExpand();
        break;
    case 1:
        if (m_mainWindow && m_mainWindow->isMinimized())
            m_mainWindow->showMaximized();
        break;
    default:
        break;
    }
}

QPoint CPopMsgTipsDlg::cornerPos(bool shown) const
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Uses the toast's current size. For example, a work area at (0,0) sized 1920x1040 and a
    // 300x120 toast give (1620,920) when shown and (1620,1040) when hidden, with the toast's top
    // at the work area's bottom.
    return QPoint(area.x() + area.width() - width(), area.y() + area.height() - (shown ? height() : 0));
}
