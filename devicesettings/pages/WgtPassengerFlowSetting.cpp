/*
 * Provides the passenger-flow settings page: a drawing region over the device picture with draw
 * and delete buttons, on and off boxes kept opposite, start and end time fields, and confirm and
 * cancel buttons. buildForm gives the buttons object names that connectSlotsByName binds to the
 * on_..._clicked slots. setDeviceId clears the picture and the region, showEvent asks the settings
 * manager for a thumbnail once per device, and onThumbnail accepts only the matching device's
 * reply. Saving first asks for confirmation, then checks both times, and only then emits status,
 * schedule and region to the settings manager.
 */
#include "WgtPassengerFlowSetting.h"

#include "QDrawRegionWgt.h"

#include "datacore/VnDataCore.h"
#include "devicesettings/MgrPcSetting.h"
#include "media/MgrDevThumbnail.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/QCalendarTimeEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
QWidget#wgtOperator { background: rgba(250,250,250,1); }
QPushButton#pBtnDelete { border-image: url(:/VnPcSettings/Assets/images/delete_normal.png); border-style: solid; }
QPushButton#pBtnDelete:hover { border-image: url(:/VnPcSettings/Assets/images/delete_hover.png); }
QPushButton#pBtnDelete:pressed { border-image: url(:/VnPcSettings/Assets/images/delete_normal.png); }
QPushButton#pBtnDraw { border-image: url(:/VnPcSettings/Assets/images/draw_normal.png); border-style: solid; }
QPushButton#pBtnDraw:hover { border-image: url(:/VnPcSettings/Assets/images/draw_hover.png); }
QPushButton#pBtnDraw:pressed { border-image: url(:/VnPcSettings/Assets/images/draw_normal.png); }
QPushButton#pBtnSure, QPushButton#pBtnCancel { background: rgba(60,189,255,1); border-radius: 18px; color: white; font-size: 14px; }
QPushButton#pBtnSure:hover, QPushButton#pBtnCancel:hover { background: rgba(60,189,255,0.8); }
QCalendarTimeEdit { background: white; border-radius: 4px; border: 1px solid rgba(204,204,204,1); }
QCalendarTimeEdit:hover { border: 1px solid #3CBDFF; }
QLabel#label, QLabel#label_2, QLabel#label_3 { font-size: 14px; color: #333333; }
)";

const QString kTimeFormat = QStringLiteral("HH:mm");

MgrPcSetting& manager()
{
    return Base::CSingleton<MgrPcSetting>::Instance();
}

// Title labels all share a fixed 20-pixel height.
QLabel* titleLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedHeight(20);
    return label;
}

QPushButton* iconButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(28, 28);
    return button;
}

} // namespace

WgtPassengerFlowSetting::WgtPassengerFlowSetting(QWidget* parent)
    : QWidget(parent)
{
    buildForm();
    // Hours and minutes, read back in the same form.
    m_startTime->setTimeColumns(false, 24, 60, 0);
    m_endTime->setTimeColumns(false, 24, 60, 0);
    // Each box sets the other to its opposite, and the echo stops at once. Checking On unchecks
    // Off, and Off's handler then checks On, which is already checked, so no further signal fires.
    // Both boxes start unchecked until one is clicked.
    connect(m_checkOn, &QCheckBox::stateChanged, this, [this](int state) { m_checkOff->setChecked(state != Qt::Checked); });
    connect(m_checkOff, &QCheckBox::stateChanged, this, [this](int state) { m_checkOn->setChecked(state != Qt::Checked); });
    // Must run after buildForm, because it binds slots by object name. Renaming pBtnDraw,
    // pBtnDelete, pBtnSure or pBtnCancel silently unbinds that slot.
    QMetaObject::connectSlotsByName(this);
}

void WgtPassengerFlowSetting::buildForm()
{
    setObjectName(QStringLiteral("WgtPassengerFlowSetting"));
    setWindowTitle(QStringLiteral("WgtPassengerFlowSetting"));
    resize(671, 385);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* page = new QVBoxLayout(this);
    page->setSpacing(0);
    page->setContentsMargins(24, 32, 30, 18);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    m_region = new QDrawRegionWgt(this);
    m_region->setObjectName(QStringLiteral("wgtDrawRegion"));
    m_region->setFixedSize(389, 244);
    grid->addWidget(m_region, 0, 0);
    auto* operatorRow = new QWidget(this);
    operatorRow->setObjectName(QStringLiteral("wgtOperator"));
    operatorRow->setFixedSize(389, 36);
    // A plain QWidget paints its style-sheet background only with this attribute set.
    operatorRow->setAttribute(Qt::WA_StyledBackground);
    auto* tools = new QHBoxLayout(operatorRow);
    tools->setContentsMargins(16, 0, 0, 0);
    tools->setSpacing(28);
    tools->addWidget(iconButton("pBtnDraw", operatorRow));
    tools->addWidget(iconButton("pBtnDelete", operatorRow));
    tools->addItem(new QSpacerItem(258, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(operatorRow, 1, 0);

    auto* settings = new QVBoxLayout;
    settings->setSpacing(32);
    auto* onOff = new QVBoxLayout;
    onOff->addWidget(titleLabel("label_2", QStringLiteral("客流统计"), this));
    auto* boxes = new QHBoxLayout;
    m_checkOn = new QCheckBox(QStringLiteral("开启"), this);
    m_checkOn->setObjectName(QStringLiteral("checkBoxOn"));
    m_checkOff = new QCheckBox(QStringLiteral("关闭"), this);
    m_checkOff->setObjectName(QStringLiteral("checkBoxOff"));
    boxes->addWidget(m_checkOn);
    boxes->addWidget(m_checkOff);
    boxes->addStretch(1);
    onOff->addLayout(boxes);
    settings->addLayout(onOff);
    auto timeGroup = [this, settings](const char* labelName, const QString& text, const char* fieldName) {
        auto* group = new QVBoxLayout;
        group->setSpacing(10);
        group->addWidget(titleLabel(labelName, text, this));
        auto* field = new QCalendarTimeEdit(this);
        field->setObjectName(QString::fromLatin1(fieldName));
        field->setFixedSize(216, 32);
        group->addWidget(field);
        settings->addLayout(group);
        return field;
    };
    m_startTime = timeGroup("label", QStringLiteral("开始统计时间"), "editStartTime");
    m_endTime = timeGroup("label_3", QStringLiteral("结束统计时间"), "editEndTime");
    // The settings column spans both grid rows, beside the region and its tool row.
    grid->addLayout(settings, 0, 1, 2, 1);
    page->addLayout(grid);
    page->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(52);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // These object names are what bind the on_pBtnSure_clicked and on_pBtnCancel_clicked slots.
    for (const auto& [name, text] : { std::make_pair("pBtnSure", QStringLiteral("确定")), std::make_pair("pBtnCancel", QStringLiteral("取消")) }) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(122, 36);
        buttons->addWidget(button);
    }
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addLayout(buttons);
}

VnInt64 WgtPassengerFlowSetting::secondsOfDay(const QString& text)
{
    // Parses HH:mm. For example, "08:30" gives 30600 seconds, while text that is not a valid time
    // gives -1.
    const QTime time = QTime::fromString(text, kTimeFormat);
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : -1;
}

void WgtPassengerFlowSetting::setDeviceId(const QString& deviceId)
{
    // The same device keeps its picture, region and request state.
    if (deviceId == m_deviceId)
        return;
    m_deviceId = deviceId;
    // Clearing the flag lets the next showing ask for the new device's picture.
    m_pictureAsked = false;
    m_region->setPicture(QPixmap());
    m_region->setRegion(0, 0, 0, 0);
}

void WgtPassengerFlowSetting::watchThumbnails()
{
    MgrDevThumbnail* thumbnails = Base::CSingleton<VnDataCore>::Instance().thumbnailManager();
    // The flag keeps this to a single connection. If the thumbnail manager does not exist yet, the
    // next showing tries again.
    if (m_watching || !thumbnails)
        return;
    m_watching = true;
    connect(thumbnails, &MgrDevThumbnail::signalAddThumbnail, this, &WgtPassengerFlowSetting::onThumbnail);
}

void WgtPassengerFlowSetting::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchThumbnails();
    // No request is made without a device, when a picture is already shown, or while a request is
    // still pending.
    if (m_deviceId.isEmpty() || m_region->hasPicture() || m_pictureAsked)
        return;
    m_pictureAsked = true;
    // The request names no device, so replies are matched by device id in onThumbnail.
    emit manager().signalGetThumbnail();
}

void WgtPassengerFlowSetting::onThumbnail(const QString& deviceId, const QPixmap& picture, bool ok)
{
    // Only this device's picture lands here; a failure waits for the next showing.
    if (deviceId != m_deviceId || m_deviceId.isEmpty())
        return;
    if (!ok) {
        m_pictureAsked = false;
        return;
    }
    m_region->setPicture(picture);
    update();
}

void WgtPassengerFlowSetting::on_pBtnDraw_clicked()
{
    m_region->enableDrawing();
}

void WgtPassengerFlowSetting::on_pBtnDelete_clicked()
{
    m_region->setRegion(0, 0, 0, 0);
}

void WgtPassengerFlowSetting::on_pBtnSure_clicked()
{
    // Any answer other than 0 leaves without checking or sending anything.
    if (CommonUIProxy::showMessageBox(1, tr("Tips"), tr("Are you sure you want to save the settings?"), this, true) != 0)
        return;
    const VnInt64 start = secondsOfDay(m_startTime->text());
    const VnInt64 end = secondsOfDay(m_endTime->text());
    if (start < 0 || end < 0) {
        CommonUIProxy::showFailTip(tr("The statistics time is not a time of day!"), this);
        return;
    }
    // Equal times pass. For example, 09:00 to 09:00 is accepted, while 18:00 to 08:00 is refused.
    if (start > end) {
        CommonUIProxy::showFailTip(tr("Start time can not bigger than end time!"), this);
        return;
    }
    MgrPcSetting& mgr = manager();
    // The three signals go out in this order, and only after both time checks have passed.
    emit mgr.signalSetPassengerFlowStatus(m_checkOn->isChecked());
    emit mgr.signalSetPassengerFlowSchedules(start, end);
    const QRect region = m_region->normalizedRegion();
    // The region is sent as x, y, width and height.
    emit mgr.signalSetPassengerFlowRegion(region.x(), region.y(), region.width(), region.height());
}

void WgtPassengerFlowSetting::on_pBtnCancel_clicked()
{
    emit signalCloseSetting();
}
