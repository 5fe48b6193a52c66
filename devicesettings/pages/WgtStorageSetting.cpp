/*
 * Shows whether a memory card is in, how full it is and its recording mode, and sends format and
 * mode-change requests through the settings manager singleton. The manager's start and result
 * signals for card info drive the loading animation and the capacity bar. Its waiting signal opens
 * a waiting dialog, and the format-end signal closes that dialog and reports the outcome. All four
 * of these connections are queued. The buttons and showCardWidgets find widgets by the object
 * names that buildForm sets, so those names are a contract inside the class.
 */
#include "WgtStorageSetting.h"

#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/MgrPcSetting.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/MovieWhileShown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const kStyle = R"(
QLabel { font: 14px "微软雅黑"; color: #333333; }
QLabel#labStatus, QLabel#labVolume { color: rgba(102,102,102,1); }
QPushButton#pBtnFormat { background: rgba(60,189,255,1); border-radius: 18px; color: white; font-size: 14px;
    padding-left: 30px; padding-right: 30px; }
QPushButton#pBtnFormat:hover { background: rgba(60,189,255,0.8); }
QPushButton#pBtnSave { border: none; background: transparent; color: rgba(60,156,239,1); font-size: 14px; }
QPushButton#pBtnSave:hover { color: rgba(60,156,239,0.8); }
QTextEdit#textEditTip { color: rgba(153,153,153,1); background: transparent; font-size: 12px; border: none; }
)";

QString barStyle(const QColor& chunk)
{
    // %1 is the colour written as #AARRGGBB (HexArgb), so the red's alpha of 230 reaches the bar's
    // chunk.
    return QStringLiteral("QProgressBar { border: none; border-radius: 5px; font: 10px \"微软雅黑\"; color: #333333;"
                          " background: rgba(230,234,238,1); }"
                          " QProgressBar::chunk { border-radius: 5px; background: %1; }")
        .arg(chunk.name(QColor::HexArgb));
}

const QColor kGreen(0, 200, 9);
const QColor kRed(255, 81, 38, 230);
// Milliseconds (two minutes), handed to showWaiting for the format's waiting dialog.
constexpr int kFormatWaitMs = 120000;

MgrPcSetting& manager()
{
    return Base::CSingleton<MgrPcSetting>::Instance();
}

QLabel* makeLabel(const char* name, const QString& text, QWidget* parent, int height = 20)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // A height of 0 or less leaves the label free to size itself; label_5 and labLoading rely on
    // that.
    if (height > 0)
        label->setFixedHeight(height);
    return label;
}

} // namespace

QString WgtStorageSetting::gigabytes(double bytes)
{
    // Binary gigabytes: the byte count is divided by 1024 three times.
    const float g = float(bytes / 1024 / 1024 / 1024);
    // Adding 0.005 before truncating to hundredths rounds half up. For example, 1.236 becomes
    // 1.241, then 124.1, then 124, then 1.24. The 'g' format then drops trailing zeros, so 2.50
    // shows as "2.5". The sum is done in float, so very large sizes carry float rounding.
    const float shown = std::trunc((g + 0.005f) * 100) / 100;
    return QString::number(double(shown), 'g', 6);
}

WgtStorageSetting::Capacity WgtStorageSetting::capacityOf(double freeBytes, double totalBytes)
{
    // No total, no share: a card that reports none is not divided by.
    double used = 0;
    // Free equal to total also leaves the share at 0. Free above total clamps the share to 0, and
    // negative free space clamps it to 1. For example, 8 GB free of 32 gives 0.75.
    if (totalBytes > 0 && totalBytes - freeBytes != 0)
        used = qBound(0.0, (totalBytes - freeBytes) / totalBytes, 1.0);
    Capacity capacity;
    // int() truncates, so a share of 70.9% shows as 70 on the bar.
    capacity.percentUsed = int(used * 100);
    // The colour test uses the untruncated share: 70.5% shows 70 on the bar but already turns the
    // chunk red.
    capacity.chunk = used * 100 > 70 ? kRed : kGreen;
    capacity.text = tr("Total space:") + gigabytes(totalBytes) + QStringLiteral("GB") + QStringLiteral("  ")
        + tr("Remaining space:") + gigabytes(freeBytes) + QStringLiteral("GB");
    return capacity;
}

WgtStorageSetting::WgtStorageSetting(QWidget* parent)
    : QWidget(parent)
{
    buildForm();
    // Parented to this page, so the page owns and deletes the movie.
    m_loading = new QMovie(QStringLiteral(":/UICommon/Assert/Image/ico_loading_small.gif"), QByteArray(), this);
    m_labLoading->setMovie(m_loading);
    MovieWhileShown::attach(m_loading, m_labLoading);
    // Queued even when the manager answers on this thread: the waiting dialog
    // runs its own loop, in which the end of the format must still arrive.
    MgrPcSetting& mgr = manager();
    connect(
        &mgr, &MgrPcSetting::signalStartGetSdCardInfo, this,
        [this] {
            // Zero sizes empty the bar and show 0GB for both sizes while the request is running.
            showLoading();
            updateCapacity(0, 0);
        },
        Qt::QueuedConnection);
    connect(
        &mgr, &MgrPcSetting::signalGetSdCardInfo, this,
        [this](VnStatus, VnInt64 freeSize, VnInt64 totalSize, VnBoolean) {
            hideLoading();
            updateCapacity(double(freeSize), double(totalSize));
        },
        Qt::QueuedConnection);
    connect(
        &mgr, &MgrPcSetting::signalStartWaitting, this,
        [this] { CommonUIProxy::showWaiting(tr("Please waitting..."), kFormatWaitMs, this); }, Qt::QueuedConnection);
    connect(&mgr, &MgrPcSetting::signalFormatSdCardEnd, this, &WgtStorageSetting::onFormatEnd, Qt::QueuedConnection);
    // Joins the pBtnFormat and pBtnSave clicks to the on_..._clicked slots by object name. It must
    // run after buildForm has named those buttons.
    QMetaObject::connectSlotsByName(this);
}

void WgtStorageSetting::buildForm()
{
    setObjectName(QStringLiteral("WgtStorageSetting"));
    resize(586, 482);
    setStyleSheet(QString::fromUtf8(kStyle));
    auto* page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout_4"));
    page->setSpacing(6);
    page->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(30);
    grid->setContentsMargins(0, 30, 0, 0);

    auto* statusTitle = new QVBoxLayout;
    statusTitle->setSpacing(8);
    statusTitle->addWidget(makeLabel("label_4", QStringLiteral("存储卡状态"), this));
    // label_5 is empty and is shown only together with the no-card tip; see showCardWidgets.
    statusTitle->addWidget(makeLabel("label_5", QString(), this, 0));
    grid->addLayout(statusTitle, 1, 0, Qt::AlignTop);
    auto* status = new QVBoxLayout;
    status->setSpacing(8);
    m_labStatus = makeLabel("labStatus", QStringLiteral("可用"), this);
    status->addWidget(m_labStatus);
    auto* tip = new QTextEdit(this);
    tip->setObjectName(QStringLiteral("textEditTip"));
    tip->setReadOnly(true);
    tip->setMinimumHeight(48);
    tip->setHtml(QStringLiteral("<p style=\"font-family:'微软雅黑'; font-size:12px;\">"
                                "系统未监测到存储卡，请确认是否插入存储卡，或重新拔插存储卡</p>"));
    status->addWidget(tip);
    grid->addLayout(status, 1, 1);

    auto* capacityTitle = new QVBoxLayout;
    capacityTitle->addWidget(makeLabel("label_2", QStringLiteral("存储卡容量"), this));
    capacityTitle->addStretch(1);
    grid->addLayout(capacityTitle, 4, 0);
    auto* capacity = new QWidget(this);
    capacity->setObjectName(QStringLiteral("widget_2"));
    capacity->setFixedHeight(55);
    auto* capacityColumn = new QVBoxLayout(capacity);
    capacityColumn->setSpacing(10);
    capacityColumn->setContentsMargins(0, capacityColumn->contentsMargins().top(), capacityColumn->contentsMargins().right(),
        capacityColumn->contentsMargins().bottom());
    // The starting text and the bar value 24 stay until updateCapacity replaces them.
    m_labVolume = makeLabel("labVolume", QStringLiteral("28.9GB used/the remaining available space is"), capacity, 18);
    capacityColumn->addWidget(m_labVolume);
    m_progressBar = new QProgressBar(capacity);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedSize(264, 10);
    m_progressBar->setValue(24);
    m_progressBar->setFormat(QString());
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(barStyle(kGreen));
    capacityColumn->addWidget(m_progressBar);
    grid->addWidget(capacity, 4, 1);
    m_labLoading = makeLabel("labLoading", QString(), this, 0);
    m_labLoading->setFixedSize(32, 32);
    grid->addWidget(m_labLoading, 4, 2);

    grid->addWidget(makeLabel("label_3", QStringLiteral("存储卡录制模式"), this), 5, 0);
    m_recordModel = new QComboBox(this);
    m_recordModel->setObjectName(QStringLiteral("cBoxRecordModel"));
    m_recordModel->setFixedSize(264, 32);
    // Item index i stands for record mode i + 1. setRecordModel and changeRecordModel both shift
    // by one.
    m_recordModel->addItems({ QStringLiteral("不录制"), QStringLiteral("事件录制"), QStringLiteral("全天录制") });
    auto* list = new QListView(m_recordModel);
    QFont listFont = list->font();
    listFont.setPixelSize(14);
    list->setFont(listFont);
    m_recordModel->setView(list);
    // The popup is the window that holds the list. It gets no drop shadow, a light border colour
    // and zero layout margins.
    if (QWidget* popup = m_recordModel->view()->window()) {
        popup->setWindowFlag(Qt::NoDropShadowWindowHint);
        popup->setStyleSheet(QStringLiteral("border-color:#e0e0e0;"));
        if (popup->layout())
            popup->layout()->setContentsMargins(0, 0, 0, 0);
    }
    grid->addWidget(m_recordModel, 5, 1);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("pBtnSave"));
    save->setFixedWidth(48);
    QFont saveFont(QStringLiteral("微软雅黑"));
    saveFont.setBold(true);
    save->setFont(saveFont);
    grid->addWidget(save, 5, 2);

    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(6);
    auto* format = new QPushButton(QStringLiteral("格式化存储卡"), this);
    format->setObjectName(QStringLiteral("pBtnFormat"));
    format->setFixedHeight(36);
    formatRow->addWidget(format);
    formatRow->addStretch(1);
    grid->addLayout(formatRow, 6, 1);
    page->addLayout(grid);
    page->addStretch(1);
}

void WgtStorageSetting::setCardAvailable(bool available)
{
    // The status text and the set of visible widgets always change together.
    m_labStatus->setText(available ? tr("Available") : tr("Unavailable"));
    showCardWidgets(available);
}

void WgtStorageSetting::showCardWidgets(bool available)
{
    // Each name here must match an object created in buildForm, because the pointer that findChild
    // returns is used without a check.
    findChild<QTextEdit*>(QStringLiteral("textEditTip"))->setVisible(!available);
    findChild<QLabel*>(QStringLiteral("label_5"))->setVisible(!available);
    for (const char* name : { "pBtnFormat", "label_2", "labVolume", "progressBar", "label_3", "cBoxRecordModel", "pBtnSave" })
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(available);
}

void WgtStorageSetting::updateCapacity(double freeBytes, double totalBytes)
{
    const Capacity capacity = capacityOf(freeBytes, totalBytes);
    m_progressBar->setValue(capacity.percentUsed);
    m_progressBar->setStyleSheet(barStyle(capacity.chunk));
    m_labVolume->setText(capacity.text);
}

void WgtStorageSetting::setRecordModel(int model)
{
    // Out-of-range modes, 0 included, leave the selection unchanged. With three items, mode 3
    // selects index 2 and mode 4 is ignored.
    if (model >= 1 && model <= m_recordModel->count())
        m_recordModel->setCurrentIndex(model - 1);
}

bool WgtStorageSetting::formatSdCard()
{
    // The outcome arrives later as signalFormatSdCardEnd, which reaches onFormatEnd through the
    // queued connection.
    emit manager().signalFormatSDCard();
    return false;
}

bool WgtStorageSetting::changeRecordModel()
{
    // The manager answers through the settings' common result, which the window tells.
    emit manager().signalChangeRecordModel(m_recordModel->currentIndex() + 1);
    return false;
}

void WgtStorageSetting::showLoading()
{
    m_labLoading->show();
}

void WgtStorageSetting::hideLoading()
{
    m_labLoading->hide();
}

void WgtStorageSetting::on_pBtnFormat_clicked()
{
    const QString deviceId = QString::fromStdString(manager().getDeviceId());
    // An empty device id or a camera status of 0 stops here, before the confirmation question, and
    // nothing is sent.
    if (deviceId.isEmpty() || GetCameraStatus(deviceId) == 0) {
        CommonUIProxy::showMessageBox(
            1, tr("Warn"), tr("Format function can not be used when camera is offline"), this, true);
        return;
    }
    // Only a return of 0 from the message box goes on to the request.
    if (CommonUIProxy::showMessageBox(1, tr("Tips"), tr("Are you sure you want to format the memory card?"), this, true)
        == 0)
        formatSdCard();
}

void WgtStorageSetting::on_pBtnSave_clicked()
{
    if (CommonUIProxy::showMessageBox(1, tr("Tips"), tr("Are you sure you want to change the record model?"), this, true)
        == 0)
        changeRecordModel();
}

void WgtStorageSetting::onFormatEnd(int result)
{
    // The waiting dialog is closed first. Result 0 then shows the success tip, and any other value
    // shows the failure tip.
    CommonUIProxy::hideWaiting();
    if (result == 0)
        CommonUIProxy::showSuccessTip(tr("Format SD card successfully!"), this);
    else
        CommonUIProxy::showFailTip(tr("Failed to format SD card!"), this);
}
