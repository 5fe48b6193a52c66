/*
 * A small bar that stands in for the collapsed fire-control dialog. slotPickup fills in the device
 * name and shows the bar. The expand button hides it and emits signalExpand. The close button,
 * logout and an alarm-widget close from the hub close it. It never touches FireAlarmInfos, so the
 * records stay.
 */
#include "CHideFireCtrMsglDlg.h"
#include "ui_CHideFireCtrMsglDlg.h"

#include "foundation/CSignalCtrlMsg.h"
#include "uikit/OpaqueFrame.h"

CHideFireCtrMsglDlg::CHideFireCtrMsglDlg(QWidget* parent)
    : CBaseDialog(parent)
    , ui(std::make_unique<Ui::CHideFireCtrMsglDlg>())
{
    // True keeps a drag of the bar within the parent window.
    m_bKeepInParent = true;
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(1.0);
    setAttribute(Qt::WA_TranslucentBackground);
    new OpaqueFrame(
        this, [this] { return rect(); }, OpaqueFrame::Look::plain(QColor(0x26, 0xA5, 0xFF)));

    connect(ui->m_pBtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Hides before emitting, so the bar is gone before whatever handles signalExpand shows the
    // dialog.
    connect(ui->m_pBtnExpand, &QPushButton::clicked, this, [this] {
        hide();
        emit signalExpand();
    });
    CSignalCtrlMsg& hub = CSignalCtrlMsg::Instance();
    connect(&hub, &CSignalCtrlMsg::signalLogout, this, &QWidget::close);
    connect(&hub, &CSignalCtrlMsg::signalAlarmWgtClose, this, &QWidget::close);
}

CHideFireCtrMsglDlg::~CHideFireCtrMsglDlg() = default;

// The name is set before show, so the bar never appears with an earlier device's name.
void CHideFireCtrMsglDlg::slotPickup(QString deviceName)
{
    ui->hide_DeviceName->setText(deviceName);
    show();
}

void CHideFireCtrMsglDlg::slotChangeDeviceName(QString deviceName)
{
    ui->hide_DeviceName->setText(deviceName);
}
