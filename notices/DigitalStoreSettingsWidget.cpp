/*
 * Settings page for the WeChat push switch and the store alert sound. The push state comes from
 * DigitalStoreManager on signalUpdataDigitalSet. It is shown through two radio buttons, or through
 * a warning label when it is unknown. A click on a radio button calls setWeixinPush, and
 * m_storeBusy drops calls made while another is running. The sound choice uses a QListWidget as
 * the combo's model and view, with fixed rows 0 to 2 and a custom row 3, each carrying a
 * MusicSettingItem that emits click, try and upload with its id. Choices are written to
 * DigitalStoreSettings. A 200 ms single-shot timer sets the combo text from m_chosenName. An
 * upload copies a WAV file into the custom sound folder and replaces the last row.
 */
#include "DigitalStoreSettingsWidget.h"
#include "ui_DigitalStoreSettingsWidget.h"

#include "DigitalStoreSettings.h"

#include "foundation/CSignalCtrlMsg.h"
#include "foundation/SoundManager.h"
#include "preferences/MusicSettingItem.h"
#include "provider/logbase/LogBase.h"
#include "storeclient/DigitalStoreManager.h"
#include "uikit/ZRToastDlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyleOption>
#include <QTimer>

namespace {

constexpr const char* kTag = "DigitalStore";
// Item data roles for a row's display name and its stored path.
constexpr int kNameRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;
// Both the sound table id and the list row index of the custom row, since rows are added in id
// order.
constexpr int kCustomId = 3;
// Caption of the custom row while no uploaded sound exists.
const QString kCustomCaption = QStringLiteral("自定义（支持WAV格式）");

const char* const kPageStyle = R"(
DigitalStoreSettingsWidget { background-color: #FFFFFF; }
QWidget { font-family: "Microsoft YaHei UI", "Noto Sans CJK SC"; font-size: 15px; color: #666666; }
QComboBox#mcbbMusic { color: #666666; border: 1px solid #DCDFE6; border-radius: 2px; padding-left: 8px; }
QComboBox#mcbbMusic::drop-down { border: none; width: 30px; }
QComboBox#mcbbMusic::down-arrow { image: url(:/CheckBox/Assets/Image/icon_down_arrow.png); }
)";

// The status as an integer in an object "data"; anything else is no answer.
std::optional<int> pushStatusOf(const QJsonObject& reply)
{
    // For example, {"data":{"status":1}} gives 1. A status of 1.5, a string "1", or a missing or
    // non-object "data" gives no value.
    const QJsonValue status = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("status"));
    if (!reply.value(QStringLiteral("data")).isObject() || !status.isDouble() || status.toDouble() != status.toInt())
        return std::nullopt;
    return status.toInt();
}

const char* const kListStyle = R"(
QListWidget { border: 1px solid #F0F3F7; border-radius: 5px; outline: 0px; background: #FFFFFF; }
QListWidget::item { height: 40px; }
QListWidget::item:selected, QListWidget::item:hover { background: #EBF5FF; }
)";

} // namespace

DigitalStoreSettingsWidget::DigitalStoreSettingsWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::mDigitalStoreSettingsWidget>())
{
    ui->setupUi(this);
    // The label is visible only while no push state is known.
    ui->mlbInformUnknown->setText(tr("状态读取失败，请重新打开本页"));
    ui->mlbInformUnknown->setStyleSheet(QStringLiteral("color: #F56C6C;"));
    // The WeChat state is read when the page is opened, never here: the main
    // window is built before there is a login to ask with.
    showPushStatus();
    // Connected to clicked rather than toggled, because setChecked in showPushStatus does not emit
    // clicked and so never calls the service.
    connect(ui->mrbOpen, &QRadioButton::clicked, this, &DigitalStoreSettingsWidget::slotOpenInform);
    connect(ui->mrbClose, &QRadioButton::clicked, this, &DigitalStoreSettingsWidget::slotCloseInform);
    connect(&CSignalCtrlMsg::Instance(), &CSignalCtrlMsg::signalUpdataDigitalSet, this,
        &DigitalStoreSettingsWidget::slotUpdataSet);

    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kPageStyle));
    m_timer = new QTimer(this);
    // Restarting the timer within the 200 ms only postpones the one timeout.
    m_timer->setSingleShot(true);
    m_timer->setInterval(200);
    // These two have no parent and are deleted in the destructor; the list is parented to this
    // widget.
    m_soundManager = new SoundManager;
    m_settings = new DigitalStoreSettings;
    m_list = new QListWidget(this);
    // The default player sets the file on every call before playing it.
    m_playSound = [sound = m_soundManager](const QString& file) {
        sound->setSoundFile(file);
        sound->play();
    };
    // Replaceable chooser. An empty return means the user cancelled.
    m_chooseFile = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(
            owner, QStringLiteral("打开"), QDir::currentPath(), QStringLiteral("WAV文件(*wav)"));
    };

    // Editable with a read-only line edit, so setEditText can show any name while the user cannot
    // type one.
    ui->mcbbMusic->setEditable(true);
    ui->mcbbMusic->lineEdit()->setReadOnly(true);
    // Using the list as both model and view makes the popup show the rows with their item widgets.
    ui->mcbbMusic->setModel(m_list->model());
    ui->mcbbMusic->setView(m_list);
    // The order makes each row's index equal its id. "无" offers neither try nor upload.
    // onSlotItemClicked relies on this order.
    addRow(0, QStringLiteral("默认声音"), DigitalStoreSettings::kDefaultSound, false, true);
    addRow(1, QStringLiteral("欢迎光临"), DigitalStoreSettings::kWelcomeSound, false, true);
    addRow(2, QStringLiteral("无"), QString(), false, false);
    addCustomRow();
    m_list->setStyleSheet(QString::fromLatin1(kListStyle));
    connect(m_timer, &QTimer::timeout, this, &DigitalStoreSettingsWidget::onSlotUpdateComboBoxTextByTimer);
    // Falls back to the default sound's name when no name was ever stored.
    m_chosenName = m_settings->getString(DigitalStoreSettings::kMusicName);
    if (m_chosenName.isEmpty())
        m_chosenName = QStringLiteral("默认声音");
    // The first timeout sets the combo text once the event loop runs.
    m_timer->start();
}

DigitalStoreSettingsWidget::~DigitalStoreSettingsWidget()
{
    delete m_soundManager;
    delete m_settings;
}

void DigitalStoreSettingsWidget::addRow(
    qint8 id, const QString& name, const QString& path, bool withUpload, bool withTry)
{
    // The item carries the name and path for onSlotItemClicked, while the MusicSettingItem widget
    // covers the row. Try and upload are connected only when the row offers them.
    auto* item = new QListWidgetItem;
    item->setData(kNameRole, name);
    item->setData(kPathRole, path);
    m_list->addItem(item);
    auto* row = new MusicSettingItem(id, name, withUpload, withTry, this);
    m_list->setItemWidget(item, row);
    connect(row, &MusicSettingItem::signalItemClicked, this, &DigitalStoreSettingsWidget::onSlotItemClicked);
    if (withTry)
        connect(row, &MusicSettingItem::signalTry2Listen, this, &DigitalStoreSettingsWidget::onSlotTry2Listen);
    if (withUpload)
        connect(row, &MusicSettingItem::signalUploadMusic, this, &DigitalStoreSettingsWidget::onSlotUploadMusic);
}

void DigitalStoreSettingsWidget::addCustomRow()
{
    // The uploaded sound is restored only when its file and name are both stored and the file
    // exists. It is then registered under kCustomId so try and soundPath find it. Otherwise the
    // row is a placeholder with an empty path that offers upload only.
    const QString file = m_settings->getString(DigitalStoreSettings::kCustomFile);
    const QString name = m_settings->getString(DigitalStoreSettings::kCustomName);
    if (!file.isEmpty() && !name.isEmpty() && QFileInfo::exists(file)) {
        DigitalStoreSettings::setSoundPath(kCustomId, file);
        addRow(kCustomId, name, file, true, true);
    } else {
        addRow(kCustomId, kCustomCaption, QString(), true, false);
    }
}

void DigitalStoreSettingsWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void DigitalStoreSettingsWidget::readPushStatus()
{
    QJsonObject reply;
    QString msg;
    // A nonzero code or a malformed reply leaves m_pushStatus empty, and that is logged.
    const int code = DigitalStoreManager::Instance().getWeixinPush(&reply, &msg);
    m_pushStatus = code == 0 ? pushStatusOf(reply) : std::nullopt;
    if (!m_pushStatus)
        VN_LOG_WARN(kTag, "getWeixinPush gave no status: code={} msg={}", code, msg);
}

void DigitalStoreSettingsWidget::showPushStatus()
{
    // A nonzero status checks "open" and zero checks "close". With no status, the label shows and
    // both buttons end up unchecked.
    ui->mlbInformUnknown->setVisible(!m_pushStatus);
    if (m_pushStatus) {
        (*m_pushStatus != 0 ? ui->mrbOpen : ui->mrbClose)->setChecked(true);
        return;
    }
    // Exclusive radio buttons refuse to be unchecked one by one.
    for (QRadioButton* choice : { ui->mrbOpen, ui->mrbClose }) {
        choice->setAutoExclusive(false);
        choice->setChecked(false);
        choice->setAutoExclusive(true);
    }
}

void DigitalStoreSettingsWidget::slotUpdataSet()
{
    // Drops a call that arrives while another request of this page is still running.
    if (m_storeBusy)
        return;
    m_storeBusy = true;
    // The radio buttons stay disabled for the length of the request.
    ui->mrbOpen->setEnabled(false);
    ui->mrbClose->setEnabled(false);
    readPushStatus();
    showPushStatus();
    ui->mrbOpen->setEnabled(true);
    ui->mrbClose->setEnabled(true);
    m_storeBusy = false;
}

void DigitalStoreSettingsWidget::slotOpenInform()
{
    // Status 1 turns the push on; slotCloseInform sends 0 to turn it off.
    switchInform(1);
}

void DigitalStoreSettingsWidget::slotCloseInform()
{
    switchInform(0);
}

void DigitalStoreSettingsWidget::switchInform(int status)
{
    if (m_storeBusy)
        return;
    m_storeBusy = true;
    ui->mrbOpen->setEnabled(false);
    ui->mrbClose->setEnabled(false);
    QString msg;
    const int code = DigitalStoreManager::Instance().setWeixinPush(status, &msg);
    // Success needs both code 0 and the message exactly "success". Only then does m_pushStatus
    // change. The clicked button is already checked at this point, so showPushStatus below is what
    // resets it after a refusal.
    if (code == 0 && msg == QLatin1String("success")) {
        m_pushStatus = status;
    } else {
        VN_LOG_WARN(kTag, "setWeixinPush({}) refused: code={} msg={}", status, code, msg);
        ZRToastDlg::showToast(tr("微信通知设置失败，请稍后重试"), this);
    }
    // A refused switch shows the state the service still has.
    showPushStatus();
    ui->mrbOpen->setEnabled(true);
    ui->mrbClose->setEnabled(true);
    m_storeBusy = false;
}

void DigitalStoreSettingsWidget::onSlotTry2Listen(qint8 id)
{
    // Plays the table's path for the id, resolved. An id absent from the table plays id 0's
    // default sound.
    m_playSound(DigitalStoreSettings::resolveSound(DigitalStoreSettings::soundPath(id)));
}

void DigitalStoreSettingsWidget::onSlotItemClicked(qint8 itemId)
{
    // Accepts only ids 0 to kCustomId that also name an existing row.
    if (itemId < 0 || itemId > kCustomId || itemId >= m_list->count())
        return;
    const QListWidgetItem* item = m_list->item(itemId);
    const QString name = item->data(kNameRole).toString();
    const QString path = item->data(kPathRole).toString();
    ui->mcbbMusic->setEditable(true);
    switch (itemId) {
    case 0:
    case 1:
        // Fixed sounds store their name and relative path, and clear the no-sound flag;
        // alertSoundFile resolves the path later.
        m_settings->setBool(DigitalStoreSettings::kNoMusic, false);
        m_settings->setString(DigitalStoreSettings::kMusicName, name);
        m_settings->setString(DigitalStoreSettings::kFile, path);
        m_list->setCurrentRow(itemId);
        break;
    case 2:
        // "None" only sets the flag and keeps the stored name and file.
        m_settings->setBool(DigitalStoreSettings::kNoMusic, true);
        m_list->setCurrentRow(itemId);
        break;
    default:
        // Returns before hidePopup and before m_chosenName changes, so the popup and the combo
        // text stay as they were.
        if (path.isEmpty()) {
            ZRToastDlg::showToast(QStringLiteral("您还没有上传自定义（支持WAV格式）音频文件。"), this);
            return;
        }
        m_settings->setBool(DigitalStoreSettings::kNoMusic, false);
        m_settings->setString(DigitalStoreSettings::kMusicName, name);
        m_settings->setString(DigitalStoreSettings::kFile, path);
        break;
    }
    ui->mcbbMusic->hidePopup();
    // Shown by the timer's next timeout.
    m_chosenName = name;
    // After the combo has finished with the click, or it would show its own text.
    m_timer->start();
}

void DigitalStoreSettingsWidget::onSlotUpdateComboBoxTextByTimer()
{
    ui->mcbbMusic->setEditText(m_chosenName);
}

void DigitalStoreSettingsWidget::onSlotUploadMusic()
{
    VN_LOG_DEBUG(kTag, "DigitalStoreSettingsWidget::onSlotUploadMusic");
    // The popup is closed before the modal file dialog opens.
    ui->mcbbMusic->hidePopup();
    const QString chosen = m_chooseFile(this);
    if (chosen.isEmpty()) {
        ZRToastDlg::showToast(QStringLiteral("您没有选择合适的音频文件（支持WAV格式）"), this);
        return;
    }
    copyCustomSound(chosen);
}

void DigitalStoreSettingsWidget::copyCustomSound(const QString& source)
{
    // mkpath(".") creates the folder and any missing parents. A failure is logged and the upload
    // is dropped.
    const QDir folder(DigitalStoreSettings::customSoundFolder());
    if (!folder.mkpath(QStringLiteral("."))) {
        VN_LOG_ERROR(kTag, "cannot make the sound folder {}", folder.path());
        return;
    }
    // The copy keeps the source's file name, so uploading a file with the same name overwrites the
    // earlier copy.
    const QString destination = folder.filePath(QFileInfo(source).fileName());
    // A file picked from the sound folder itself is already in place: copying
    // it onto itself would truncate it.
    const QString from = QFileInfo(source).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. So a missing source falls into
    // the copy and fails at open, and a destination that does not exist yet always gets copied to.
    if (from.isEmpty() || from != QFileInfo(destination).canonicalFilePath()) {
        QFile in(source);
        // QSaveFile writes to a temporary file and replaces the destination only on commit. On any
        // early return the existing destination is left untouched.
        QSaveFile out(destination);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            VN_LOG_ERROR(kTag, "cannot copy {} to {}", source, destination);
            return;
        }
        // The copy runs in 64 KiB chunks. A failed write ends the loop, and the write error then
        // makes commit fail.
        while (!in.atEnd()) {
            if (out.write(in.read(64 * 1024)) < 0)
                break;
        }
        if (in.error() != QFile::NoError || !out.commit()) {
            VN_LOG_ERROR(kTag, "copying {} to {} failed", source, destination);
            return;
        }
    }
    // Also reached without copying when the chosen file already lies in the folder.
    setCustomSound(destination);
}

void DigitalStoreSettingsWidget::setCustomSound(const QString& path)
{
    // The custom row is always the last one.
    delete m_list->takeItem(m_list->count() - 1);
    // Every ".wav" is removed regardless of case; for example, "Door.Wav" gives "Door".
    const QString name = QFileInfo(path).fileName().remove(QStringLiteral(".wav"), Qt::CaseInsensitive);
    // The new row's id is the count after the removal, which is 3 with the four rows built in the
    // constructor.
    addRow(qint8(m_list->count()), name, path, true, true);
    // Read before kCustomFile is overwritten, so it tests whether the previous custom file was the
    // chosen one. If it was, the click below moves the choice to the new path.
    const bool chosen = isCustomChosen();
    DigitalStoreSettings::setSoundPath(kCustomId, path);
    m_settings->setString(DigitalStoreSettings::kCustomName, name);
    m_settings->setString(DigitalStoreSettings::kCustomFile, path);
    if (chosen)
        onSlotItemClicked(kCustomId);
}

bool DigitalStoreSettingsWidget::isCustomChosen() const
{
    const QString custom = m_settings->getString(DigitalStoreSettings::kCustomFile);
    // A blank custom path counts as none. Otherwise the custom sound is chosen when the stored
    // file equals it exactly.
    return !custom.trimmed().isEmpty() && custom == m_settings->getString(DigitalStoreSettings::kFile);
}
