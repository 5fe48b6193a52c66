/*
 * Builds a white page holding the picture and message label that EmptyStateForm sets up, and gives
 * the label a fixed message.
 */
#include "NoAlarmVideoSubPage.h"

#include "EmptyStateForm.h"

#include <QLabel>

NoAlarmVideoSubPage::NoAlarmVideoSubPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoAlarmVideoSubPage"));
    resize(568, 353);
    setStyleSheet(QStringLiteral("QWidget#NoAlarmVideoSubPage{background-color: rgb(255, 255, 255);}"));
    const EmptyStateForm form { QStringLiteral("no_alarm_picture"), QSize(125, 125),
        QStringLiteral(":/AlarmVideo/Assets/Image/AlarmVideo/no_alarm_vedio_message.png"),
        QStringLiteral("no_alarm_video_message") };
    QLabel* message = form.setupUi(this);
    setWindowTitle(tr("NoAlarmVideoSubPage"));
    // The source text is Chinese and goes through tr(), so it shows as written unless a
    // translation replaces it.
    message->setText(tr("该设备没有告警信息"));
}

NoAlarmVideoSubPage::~NoAlarmVideoSubPage() = default;
