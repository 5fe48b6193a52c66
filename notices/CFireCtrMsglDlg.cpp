/*
 * Shows the current record of the shared FireAlarmInfos singleton through its widget mapper, once
 * setManual has bound the fields to its columns. FireAlarmInfos::signalEnableBtns drives the
 * paging buttons and the counter. Each button forwards to FireAlarmInfos: previous, next, refresh,
 * remove the current record, or clear them all. Clearing also broadcasts signalAlarmWgtClose on
 * the hub, which closes this dialog. Pickup emits the title's device name and hides the dialog.
 * Logout or an alarm-widget close from the hub closes it.
 */
#include "CFireCtrMsglDlg.h"
#include "ui_CFireCtrMsglDlg.h"

#include "FireAlarmInfos.h"

#include "foundation/CSignalCtrlMsg.h"
#include "uikit/OpaqueFrame.h"

#include <QDataWidgetMapper>
#include <QPainter>
#include <QStyleOption>

CFireCtrMsglDlg::CFireCtrMsglDlg(QWidget* parent)
    : CBaseDialog(parent)
    , ui(std::make_unique<Ui::CFireCtrMsglDlg>())
{
    // False lets a drag take the dialog outside its parent window; the collapsed bar sets true.
    m_bKeepInParent = false;
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The window itself is transparent, so the visible body is what OpaqueFrame paints over the
    // dialog's whole rect in the two given colours.
    setAttribute(Qt::WA_TranslucentBackground);
    new OpaqueFrame(this, [this] { return rect(); }, { QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xC7, 0xCC) });

    // Runs after on_m_pBtnClose_clicked, which setupUi connected first.
    connect(ui->m_pBtnClose, &QPushButton::clicked, this, &QWidget::hide);
    // The title is read before hiding, so the bar receives the device name of the record shown at
    // that moment.
    connect(ui->m_pBtnPickup, &QPushButton::clicked, this, [this] {
        emit signalPickup(ui->m_pLabelTitle->text());
        hide();
    });
    connect(&FireAlarmInfos::Instance(), &FireAlarmInfos::signalEnableBtns, this, &CFireCtrMsglDlg::slotEnableBtns);
    CSignalCtrlMsg& hub = CSignalCtrlMsg::Instance();
    // Both hub signals close the dialog, which drops its display but leaves the records to
    // FireAlarmInfos.
    connect(&hub, &CSignalCtrlMsg::signalLogout, this, &QWidget::close);
    connect(&hub, &CSignalCtrlMsg::signalAlarmWgtClose, this, &QWidget::close);
}

CFireCtrMsglDlg::~CFireCtrMsglDlg() = default;

void CFireCtrMsglDlg::setManual()
{
    // The mapper is shared with the toast, which maps its own widgets to some of the same columns.
    // Mappings without a property name use each widget's default user property.
    QDataWidgetMapper* mapper = FireAlarmInfos::Instance().getMapper();
    mapper->addMapping(ui->m_pLabelTitle, FireAlarmInfos::ColDeviceName);
    mapper->addMapping(ui->deviceType, FireAlarmInfos::ColDeviceType);
    mapper->addMapping(ui->signalStrength, FireAlarmInfos::ColSignalStrength);
    mapper->addMapping(ui->userName, FireAlarmInfos::ColUserName);
    mapper->addMapping(ui->deviceId, FireAlarmInfos::ColDeviceKey);
    // Record text is shown as it is, never read as markup.
    const QByteArray plain("plainText");
    mapper->addMapping(ui->protectionStatus, FireAlarmInfos::ColProtectionStatus, plain);
    mapper->addMapping(ui->voltageStatus, FireAlarmInfos::ColVoltageStatus, plain);
    mapper->addMapping(ui->location, FireAlarmInfos::ColLocation, plain);
    mapper->addMapping(ui->emergencyContacts, FireAlarmInfos::ColEmergencyContacts, plain);
    mapper->addMapping(ui->alarmContents, FireAlarmInfos::ColAlarmContents, plain);
}

void CFireCtrMsglDlg::slotExpand()
{
    show();
}

void CFireCtrMsglDlg::slotEnableBtns(int index, int total)
{
    // For example, index 2 of total 3 disables next, keeps previous enabled and shows "3/3". Index
    // 0 of total 1 disables both buttons and shows "1/1".
    ui->previousButton->setEnabled(index > 0);
    ui->nextButton->setEnabled(index < total - 1);
    ui->m_pLabelCount->setText(QStringLiteral("%1/%2").arg(index + 1).arg(total));
}

void CFireCtrMsglDlg::on_previousButton_clicked()
{
    FireAlarmInfos::Instance().slotPrevious();
}

void CFireCtrMsglDlg::on_nextButton_clicked()
{
    FireAlarmInfos::Instance().slotNext();
}

void CFireCtrMsglDlg::on_m_pBtnReflash_clicked()
{
    // The button is disabled only while Reflash runs inside this call.
    ui->m_pBtnReflash->setEnabled(false);
    FireAlarmInfos::Instance().Reflash();
    ui->m_pBtnReflash->setEnabled(true);
}

void CFireCtrMsglDlg::on_m_pBtnSubmit_clicked()
{
    FireAlarmInfos::Instance().Remove();
}

void CFireCtrMsglDlg::on_m_pBtnClose_clicked()
{
    // Records are cleared before the broadcast. The broadcast closes this dialog and the collapsed
    // bar and hides the toast. The hide connected in the constructor runs afterwards.
    FireAlarmInfos::Instance().Clear();
    emit CSignalCtrlMsg::Instance().signalAlarmWgtClose();
}

void CFireCtrMsglDlg::paintEvent(QPaintEvent*)
{
    // Draws the widget primitive so that a style sheet background applies to this QWidget
    // subclass.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
