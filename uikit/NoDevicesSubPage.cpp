/*
 * Builds the empty-state page shown before a device is chosen. EmptyStateForm lays a 250 by 250
 * picture over a message label in this widget, and the message text is set on the label it
 * returns.
 */
#include "NoDevicesSubPage.h"

#include "EmptyStateForm.h"

#include <QLabel>

NoDevicesSubPage::NoDevicesSubPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoDevicesSubPage"));
    resize(732, 517);
    const EmptyStateForm form { QStringLiteral("lbPicture"), QSize(250, 250),
        QStringLiteral(":/AlarmVideo/Assets/Image/AlarmVideo/alarm_vedio_no_devices.png"),
        QStringLiteral("lbMessage") };
    QLabel* message = form.setupUi(this);
    setWindowTitle(tr("NoDevicesSubPage"));
    message->setText(tr("请选择设备查询告警信息"));
}

NoDevicesSubPage::~NoDevicesSubPage() = default;
