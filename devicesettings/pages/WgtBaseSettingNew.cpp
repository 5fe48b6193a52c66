/*
 * Builds the settings page that shows a device's name, id and type and renames it.
 * slotGetCameraDetail fills it from the local camera cache, retrying while fields are missing. For
 * second-platform devices it reads from the cloud instead, behind a leavable loading mask. The
 * name button switches between a label and a line edit through a dynamic property. Saving runs the
 * rename behind a mask that cannot be left, and the hub's finish signal brings any failure tip.
 */
#include "WgtBaseSettingNew.h"

#include "DeviceNameValidator.h"
#include "LoadingRun.h"

#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/MgrPcSetting.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"
#include "uikit/CommonUIProxy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr char kTag[] = "VnPcSettings";
// Upper bound on repeated lookups, both of the cache and of the cloud details.
constexpr int kLookups = 5;
// The factoryType value that sends the page to the cloud read instead of the cache.
constexpr int kSecondPlatform = 3;
// Dynamic property on the name button. It is true while the button stands for saving, so one click
// slot serves both modes.
const char* const kSaveProperty = "save";

const char* const kStyle = R"(
QLabel { font-size: 14px; color: #666666; }
QLineEdit#lEdt_CameraName { color: #333333; font-size: 14px; }
QPushButton { font-size: 14px; }
QLabel#lab_StaticCameraName, QLabel#lab_StaticCameraDetail { color: #333333; }
)";

// The shared signal hub. The page listens on it for the finish signal and emits the name update
// through it.
CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// Text from the cloud or the cache is never read as markup.
QLabel* plainLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Title and value side by side, pushed left by an expanding spacer, so every row starts at the
// left edge.
QHBoxLayout* detailRow(const QString& layoutName, QLabel* title, QLabel* value)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(layoutName);
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(title);
    row->addWidget(value);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

struct FullInfo {
    QString type;
    QString mac;
    QString id;
    QString firmware;
    // Complete only when all four fields are non-empty; the cloud read keeps asking until then.
    bool complete() const { return !type.isEmpty() && !mac.isEmpty() && !id.isEmpty() && !firmware.isEmpty(); }
};

FullInfo readFullInfo(const QJsonObject& data)
{
    return { ZRTools::GetJsonString(data, QStringLiteral("mac_type")),
        ZRTools::GetJsonString(data, QStringLiteral("mac_addr")),
        ZRTools::GetJsonString(data, QStringLiteral("mac_id")),
        ZRTools::GetJsonString(data, QStringLiteral("firmware_model")) };
}

// The id the device list shows for the device.
QString shownId(const CameraInfo& record)
{
    // With displayId "" and factoryType 3, the device id is shown. With factoryType 0, the empty
    // displayId is kept as it is.
    return record.displayId.isEmpty() && record.factoryType != 0 ? record.deviceId : record.displayId;
}

} // namespace

WgtBaseSettingNew::WgtBaseSettingNew(QWidget* parent)
    : QFrame(parent)
{
    buildForm();
    // Starts in view mode: the label page is shown and the save property is false.
    setEditing(false);
    m_editName->setFixedWidth(216);
    for (QLabel* label : { m_labCameraName, m_labCameraType, m_labMacAddress, m_labDeviceId, m_labFirmware })
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_btnChangeName, &QPushButton::clicked, this, &WgtBaseSettingNew::slotChangeName);
    connect(&hub(), &CSignalCtrlMsg::signalFinishChangeSetting, this, &WgtBaseSettingNew::slotFinishChangeSetting);
    // The validator keeps refused characters out as they are typed; saveName still checks
    // blankness and length.
    m_editName->setValidator(new DeviceNameValidator(this));
    // Starting cap only; showName raises it for longer names.
    m_editName->setMaxLength(DeviceNameValidator::kMaxLength);
    m_btnChangeName->show();
    m_btnDetail->hide();
}

void WgtBaseSettingNew::buildForm()
{
    setObjectName(QStringLiteral("WgtBaseSettingNew"));
    setWindowTitle(QStringLiteral("WgtBaseSettingNew"));
    resize(728, 422);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout"));
    page->setSpacing(6);
    page->setContentsMargins(11, 11, 11, 11);

    auto* nameRow = new QHBoxLayout;
    nameRow->setObjectName(QStringLiteral("horizontalLayout"));
    nameRow->setSpacing(20);
    nameRow->setContentsMargins(0, 5, 0, 5);
    nameRow->addWidget(plainLabel(QStringLiteral("lab_StaticCameraName"), tr("设备名称"), this));
    m_nameStack = new QStackedWidget(this);
    m_nameStack->setObjectName(QStringLiteral("stgWgt_CameraName"));
    m_nameStack->setFixedHeight(32);
    m_labCameraName = plainLabel(QStringLiteral("lab_CameraName"), QString(), m_nameStack);
    m_editName = new QLineEdit(m_nameStack);
    m_editName->setObjectName(QStringLiteral("lEdt_CameraName"));
    m_nameStack->addWidget(m_labCameraName);
    m_nameStack->addWidget(m_editName);
    nameRow->addWidget(m_nameStack, 1);
    m_btnChangeName = new QPushButton(tr("修改名称"), this);
    m_btnChangeName->setObjectName(QStringLiteral("pBtn_ChangeName"));
    m_btnChangeName->setCursor(Qt::PointingHandCursor);
    nameRow->addWidget(m_btnChangeName);
    page->addLayout(nameRow);

    auto* detailTitleRow = new QHBoxLayout;
    detailTitleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    detailTitleRow->setSpacing(6);
    auto* detailTitle = plainLabel(QStringLiteral("lab_StaticCameraDetail"), tr("设备详情   "), this);
    detailTitle->setMaximumHeight(50);
    detailTitleRow->addWidget(detailTitle);
    detailTitleRow->addWidget(plainLabel(QStringLiteral("lab_CameraDetail"), QString(), this), 1);
    m_btnDetail = new QPushButton(tr("详情"), this);
    m_btnDetail->setObjectName(QStringLiteral("pBtn_Detail"));
    m_btnDetail->setCursor(Qt::PointingHandCursor);
    detailTitleRow->addWidget(m_btnDetail);
    page->addLayout(detailTitleRow);

    m_labDeviceId = plainLabel(QStringLiteral("lab_DeviceId"), QString(), this);
    QLabel* idTitle = plainLabel(QStringLiteral("label_5"), tr("设备ID："), this);
    page->addLayout(detailRow(QStringLiteral("horizontalLayout_7"), idTitle, m_labDeviceId));
    m_labCameraType = plainLabel(QStringLiteral("lab_CameraType"), QString(), this);
    m_labCameraTypeTitle = plainLabel(QStringLiteral("label"), tr("设备类型："), this);
    auto* typeRow = new QHBoxLayout;
    typeRow->setObjectName(QStringLiteral("horizontalLayout_6"));
    typeRow->addLayout(detailRow(QStringLiteral("horizontalLayout_5"), m_labCameraTypeTitle, m_labCameraType));
    page->addLayout(typeRow);
    m_labFirmwareTitle = plainLabel(QStringLiteral("label_7"), tr("固件："), this);
    m_labFirmware = plainLabel(QStringLiteral("lab_Firmware"), QString(), this);
    page->addLayout(detailRow(QStringLiteral("horizontalLayout_4"), m_labFirmwareTitle, m_labFirmware));
    m_labMacTitle = plainLabel(QStringLiteral("label_3"), tr("MAC地址："), this);
    m_labMacAddress = plainLabel(QStringLiteral("lab_MacAddress"), QString(), this);
    page->addLayout(detailRow(QStringLiteral("horizontalLayout_3"), m_labMacTitle, m_labMacAddress));
    page->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_nameStack->setCurrentIndex(0);

    // The detail values start in one column, however wide their titles are.
    const QList<QLabel*> titles { idTitle, m_labCameraTypeTitle, m_labFirmwareTitle, m_labMacTitle };
    // Takes the widest title after polishing, since the stylesheet's font size changes the size
    // hint. All four titles then get that width.
    int titleWidth = 0;
    for (QLabel* title : titles) {
        title->ensurePolished();
        titleWidth = qMax(titleWidth, title->sizeHint().width());
    }
    for (QLabel* title : titles)
        title->setMinimumWidth(titleWidth);
}

void WgtBaseSettingNew::setMainWindow(QWidget* mainWindow)
{
    m_mainWindow = mainWindow;
}

void WgtBaseSettingNew::reset()
{
    setEditing(false);
}

void WgtBaseSettingNew::setEditing(bool editing)
{
    // Index 0 is the name label and 1 the line edit, in the order buildForm added them.
    m_nameStack->setCurrentIndex(editing ? 1 : 0);
    m_btnChangeName->setProperty(kSaveProperty, editing);
    m_btnChangeName->setText(editing ? tr("保存") : tr("修改名称"));
}

bool WgtBaseSettingNew::slotGetCameraDetail(const std::string& deviceId, const std::string& deviceToken)
{
    // Kept for the cache retries and for the id sent with the name update.
    m_deviceId = deviceId;
    m_deviceToken = deviceToken;
    const CameraInfo record = GetCameraInfo(QString::fromStdString(deviceId));
    VN_LOG_DEBUG(kTag, "name={} number={} model={}", record.name.toStdString(), record.displayId.toStdString(),
        record.cameraType.toStdString());
    // Only this branch can return false, when the user leaves the cloud read.
    if (record.factoryType == kSecondPlatform)
        return fillSecondPlatform(record);
    fillFromCache(record);
    return true;
}

void WgtBaseSettingNew::fillFromCache(const CameraInfo& first)
{
    CameraInfo record = first;
    // The model arrives with the device's configuration, which may still be on its way.
    for (int i = 0;
         i < kLookups && (record.name.isEmpty() || record.displayId.isEmpty() || record.cameraType.isEmpty()); ++i)
        record = GetCameraInfo(QString::fromStdString(m_deviceId));
    showName(record.name);
    m_labDeviceId->setText(shownId(record));
    showCameraType(record.cameraType);
    // Firmware and MAC rows belong to the cloud path only.
    setDetailRowsVisible(false);
    // Renaming needs shareFlag 0, a shareStatus other than "3" and a known name.
    m_btnChangeName->setVisible(
        record.shareStatus != QLatin1String("3") && record.shareFlag == 0 && !record.name.isEmpty());
}

bool WgtBaseSettingNew::fillSecondPlatform(const CameraInfo& record)
{
    const QString deviceId = QString::fromStdString(m_deviceId);
    // Owned by the read too: a read the user leaves still ends on the pool.
    struct Read {
        FullInfo info;
        bool failed = false;
    };
    // Shared with the lambda, so the struct outlives this frame when the user leaves and the task
    // runs on.
    const auto read = std::make_shared<Read>();
    // One mask for all attempts: a mask per attempt would give the user five in a row.
    const bool ended = devicesettings::runLeavableRead(tr("加载中..."), m_mainWindow, [deviceId, read] {
        // Asked again only while the details are still being filled in; a failed read ends it.
        for (int i = 0; i < kLookups && !read->info.complete() && !read->failed; ++i) {
            const std::optional<QJsonObject> data
                = Base::CSingleton<ZRNetManager>::Instance().fetchDeviceFullInfo(deviceId);
            // The loop stops at the first failed read, so failed describes the last attempt while
            // info keeps the last successful one. For example, a partial first read followed by a
            // failing second leaves the partial fields with failed set to true.
            read->failed = !data;
            if (data)
                read->info = readFullInfo(*data);
        }
    });
    // Nothing is written to the page here, since read may still be changing on the pool.
    if (!ended) {
        VN_LOG_INFO(kTag, "details read left before its end");
        return false;
    }
    // What the device list knows stays where the cloud gave nothing.
    const FullInfo& info = read->info;
    showCameraType(info.type.isEmpty() ? record.cameraType : info.type);
    // MAC and firmware have no cached value to fall back on, so an empty cloud field shows as an
    // empty row.
    m_labMacAddress->setText(info.mac);
    m_labDeviceId->setText(info.id.isEmpty() ? shownId(record) : info.id);
    m_labFirmware->setText(info.firmware);
    showName(record.name);
    setDetailRowsVisible(true);
    // Unlike on the cache path, shareStatus does not count here.
    m_btnChangeName->setVisible(record.shareFlag == 0 && !record.name.isEmpty());
    // Empty rows alone would read as a device without those details.
    if (read->failed)
        CommonUIProxy::showFailTip(tr("failed to get device information!"), this);
    return true;
}

void WgtBaseSettingNew::showName(const QString& name)
{
    // A name over the limit shows whole, so saving cannot shorten it unseen.
    m_editName->setMaxLength(qMax(int(DeviceNameValidator::kMaxLength), name.size()));
    m_editName->setText(name);
    m_labCameraName->setText(name);
}

void WgtBaseSettingNew::showCameraType(const QString& type)
{
    // A device that names no model (a shared one, say) has no type row rather than an empty one.
    m_labCameraType->setText(type);
    // The title and the value hide together.
    m_labCameraType->setVisible(!type.isEmpty());
    m_labCameraTypeTitle->setVisible(!type.isEmpty());
}

void WgtBaseSettingNew::setDetailRowsVisible(bool visible)
{
    for (QLabel* label : { m_labFirmware, m_labFirmwareTitle, m_labMacAddress, m_labMacTitle })
        label->setVisible(visible);
}

void WgtBaseSettingNew::slotChangeName()
{
    // Not yet in save mode: the first click only opens the edit field and records a usage event.
    if (!m_btnChangeName->property(kSaveProperty).toBool()) {
        setEditing(true);
        Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(
            ZREventName::getInstance().pcpersonal_live_right_click_set_name);
        return;
    }
    saveName();
}

void WgtBaseSettingNew::saveName()
{
    const QString name = m_editName->text();
    // Blank covers both empty names and names made only of invisible characters.
    if (DeviceNameValidator::isBlank(name)) {
        CommonUIProxy::showFailTip(tr("Name is empty"), this);
        return;
    }
    // Reachable because showName may raise the field's cap above the limit.
    if (name.size() > DeviceNameValidator::kMaxLength) {
        CommonUIProxy::showFailTip(tr("The device name is longer than 32 characters"), this);
        return;
    }
    // Read here and handed over, so the pool never touches the manager's ids.
    const QString deviceId = QString::fromStdString(Base::CSingleton<MgrPcSetting>::Instance().getDeviceId());
    // Stays -1 if the task never sets it, which counts as failure. runWithLoadingDialog waits for
    // the task to end, so the reference to this local stays valid.
    int result = -1;
    devicesettings::runWithLoadingDialog(tr("修改中..."), m_mainWindow, [deviceId, name, &result] {
        result = Base::CSingleton<VnDataCore>::Instance().ChangeDeviceName(deviceId, name);
    });
    // A failed rename leaves edit mode on, with the typed name kept for another try.
    if (result != 0)
        return; // the tip comes with the finish signal
    // Listeners are told with the page's own device id, while the rename used the manager's id.
    emit hub().signalUpdateDeviceName(QString::fromStdString(m_deviceId), name);
    m_labCameraName->setText(name);
    setEditing(false);
}

void WgtBaseSettingNew::slotFinishChangeSetting(VnStatus aStatus)
{
    // Any nonzero status brings the tip; success shows nothing here.
    if (aStatus != 0)
        CommonUIProxy::showFailTip(tr("Update setting fail"), this);
}
