/*
 * Builds the update offer page and runs its installer download. The setters fill the labels and
 * keep the address and hash; startDownload copies them and runs runDownload on the global pool.
 * Progress figures are queued back to the GUI thread, and each download ends with exactly one of
 * two signals: a stop notice or a result code, which handleResult handles on the GUI thread.
 * handleResult asks the user, checks the file's hash again and starts the installer.
 * slotStopDownLoad and the destructor both cancel the transfer through the shared data core.
 */
#include "WgtUpdateDetail.h"

#include "InstallerFile.h"
#include "UpdatePageParts.h"
#include "datacore/VnDataCore.h"
#include "foundation/HttpClient.h"
#include "foundation/UpdateFolder.h"
#include "foundation/ZREventName.h"
#include "provider/logbase/LogBase.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/DownloadFailureText.h"
#include "uikit/VnMessageBox.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr char kTag[] = "VnUpdate";

// The style sheet keys on these names: the caption takes the 15 px heavy style and the value the
// 13 px light one.
QLabel* addRow(QVBoxLayout* column, QWidget* parent, const char* layoutName, const QString& caption,
    const char* captionName, const char* valueName)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(layoutName));
    row->setSpacing(24);
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(captionName));
    label->setMinimumWidth(75);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* value = new QLabel(parent);
    value->setObjectName(QLatin1String(valueName));
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Texts from the service are shown as they are, never as markup.
    value->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    // Stretch 1 gives the value label all the width the caption leaves.
    row->addWidget(value, 1);
    column->addLayout(row);
    return value;
}

} // namespace

WgtUpdateDetail::WgtUpdateDetail(QWidget* parent)
    : QWidget(parent)
    , m_launcher(installer::launchDetached)
{
    setObjectName(QStringLiteral("WgtUpdateDetail"));
    setWindowTitle(QStringLiteral("WgtUpdateDetail"));
    resize(617, 356);
    setMinimumSize(617, 356);
    setMaximumWidth(617);
    QPushButton* close = nullptr;
    // makeColumn hands back the title bar's close button through its last argument; it is
    // connected at the end of the constructor.
    QVBoxLayout* column = updatepage::makeColumn(this, "verticalLayout_2", tr("检查更新"), 20, &close);

    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wgtCenter"));
    auto* rows = new QVBoxLayout(center);
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->setSpacing(29);
    rows->setContentsMargins(49, 59, 49, 0);
    m_localVersion = addRow(
        rows, center, "horizontalLayout_3", QStringLiteral("当前版本"), "labLocalVersion", "labLocalVersionLabel");
    m_latestVersion = addRow(
        rows, center, "horizontalLayout_4", QStringLiteral("发现新版本"), "labUpdateStatus", "labUpdateStatusLabel");
    m_detail = addRow(rows, center, "widget", QStringLiteral("更新内容"), "label", "labUpdateDetail");
    // Together with word wrap this breaks long release notes into lines instead of widening the
    // page.
    m_detail->setMaximumWidth(418);
    m_detail->setWordWrap(true);
    rows->addStretch();
    column->addWidget(center, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("wgtBottom"));
    bottom->setFixedHeight(138);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(16);
    buttons->setContentsMargins(9, 60, 50, 50);
    buttons->addStretch();
    auto* update = new QPushButton(bottom);
    update->setObjectName(QStringLiteral("pBtnUpdate"));
    update->setFixedSize(80, 28);
    update->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(update);
    m_cancel = new QPushButton(bottom);
    m_cancel->setObjectName(QStringLiteral("pBtnCancel"));
    m_cancel->setFixedSize(80, 28);
    m_cancel->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(m_cancel);
    column->addWidget(bottom);

    setStyleSheet(updatepage::sharedStyle()
        + QStringLiteral(
            "QWidget#wgtCenter{background:#FFFFFF;}"
            "QWidget#wgtBottom{background:#FFFFFF;border-bottom-left-radius:4px;border-bottom-right-radius:4px;}"
            "QLabel#labLocalVersion,QLabel#labUpdateStatus,QLabel#label{font-size:15px;font-weight:600;"
            "color:#36414c;}"
            "QLabel#labLocalVersionLabel,QLabel#labUpdateStatusLabel,QLabel#labUpdateDetail{font-size:13px;"
            "font-weight:300;color:#5c6166;}"
            "QPushButton#pBtnUpdate{border-image:url(:/Oravin/Assets/Image/btn_updateNow.png);}"
            "QPushButton#pBtnCancel{border-image:url(:/Oravin/Assets/Image/btn_updateLater.png);}"));
    updatepage::addShadow(this);

    connect(update, &QPushButton::clicked, this, &WgtUpdateDetail::on_pBtnUpdate_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &WgtUpdateDetail::on_pBtnCancel_clicked);
    connect(close, &QPushButton::clicked, this, &WgtUpdateDetail::on_pBtnClose_clicked);
    // The signal is emitted on a pool thread, and this widget lives on the GUI thread, so the
    // automatic connection queues handleResult onto the GUI thread.
    connect(this, &WgtUpdateDetail::signalFinishedDownloadWithResultCode, this, &WgtUpdateDetail::handleResult);
}

WgtUpdateDetail::~WgtUpdateDetail()
{
    // Setting the stop flag first makes the task report a stop rather than a result;
    // waitForFinished returns at once when no task ever ran.
    if (m_task.isRunning()) {
        m_stop.store(true);
        Base::CSingleton<VnDataCore>::Instance().CancelDownLoad();
    }
    m_task.waitForFinished();
}

void WgtUpdateDetail::setUpdateDetail(const QString& text)
{
    m_detail->setText(text);
}

void WgtUpdateDetail::setAppUrl(const QString& url)
{
    m_appUrl = url;
}

void WgtUpdateDetail::setInstallerSha256(const QString& hex)
{
    m_sha256 = hex;
}

void WgtUpdateDetail::setLatestVersion(const QString& version)
{
    m_latestVersion->setText(version);
}

void WgtUpdateDetail::setLocalVersion(const char* version)
{
    m_localVersion->setText(QString::fromUtf8(version));
}

void WgtUpdateDetail::setLauncher(Launcher launcher)
{
    m_launcher = std::move(launcher);
}

void WgtUpdateDetail::setExitApp(std::function<void()> exitApp)
{
    m_exitApp = std::move(exitApp);
}

void WgtUpdateDetail::slotForceUpdate(bool isForce)
{
    m_force = isForce;
    // Without a cancel button, the title bar's close button is the only way out, and leaveIfForced
    // then ends the client.
    m_cancel->setVisible(!isForce);
}

void WgtUpdateDetail::startDownload()
{
    // One download at a time: the client's download slot is shared.
    if (m_task.isRunning())
        return;
    // A stop that came after the last download ended must not end this one.
    m_stop.store(false);
    m_stopRequested = false;
    const QString url = m_appUrl.trimmed();
    const QString sha256 = m_sha256;
    // Kept apart from m_sha256, so a later setInstallerSha256 does not change what handleResult
    // checks this file against.
    m_downloadSha256 = sha256;
    // The task uses this; the destructor's wait keeps the object alive until the task returns.
    m_task = QtConcurrent::run([this, url, sha256] { runDownload(url, sha256); });
}

void WgtUpdateDetail::runDownload(const QString& url, const QString& sha256)
{
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    const QString path = vn::UpdateInstallerPath();
    // The starting value is the result for an empty hash, which skips the download entirely.
    long result = kInstallerWithoutHash;
    if (sha256.isEmpty()) {
        VN_LOG_ERROR(kTag, "the version reply names no installer hash; nothing is downloaded");
    } else if (!vn::PrepareUpdateDownloadFolder()) {
        VN_LOG_ERROR(kTag, "the update folder is not private");
        result = kUpdateFolderUnusable;
    } else {
        result = dataCore.RequestDownLoadBigFile(
            url.toUtf8().toStdString(), QFile::encodeName(path).toStdString(),
            [](void* user, double total, double now) {
                // For example, 512 of 2048 bytes gives 25.
                const double percent = now / total * 100;
                VN_LOG_DEBUG(kTag, "ProgressCB:bPercent={}", percent);
                auto* page = static_cast<WgtUpdateDetail*>(user);
                // Queued so that passOnProgress reads m_stopRequested on the GUI thread, where it
                // is written.
                QMetaObject::invokeMethod(
                    page, [page, percent] { page->passOnProgress(percent); }, Qt::QueuedConnection);
            },
            this);
        // Only a successful transfer is hashed. A mismatch deletes the file and turns success into
        // kUnverifiedInstaller; a failed transfer keeps its own code.
        if (result == 0 && !installer::matchesSha256(path, sha256)) {
            VN_LOG_ERROR(kTag, "the installer is not the file the version reply vouched for");
            QFile::remove(path);
            result = kUnverifiedInstaller;
        }
    }
    // exchange reads and clears the flag in one step. A stop raised during the transfer yields
    // only the stop signal, so handleResult shows no failure for it.
    if (m_stop.exchange(false))
        emit signalFinishedStopDownload();
    else
        emit signalFinishedDownloadWithResultCode(result);
    // Runs after either signal, so the download slot is released whether the task ended by stop,
    // failure or success.
    dataCore.ReleaseDownLoad();
}

void WgtUpdateDetail::passOnProgress(double percent)
{
    // Figures already on their way when the user stopped must not open the window again.
    if (!m_stopRequested)
        emit signalUpdateProgress(percent);
}

void WgtUpdateDetail::handleResult(long resultCode)
{
    VN_LOG_INFO(kTag, "installer download ended with {}", resultCode);
    // Any nonzero code closes the progress display and shows the cause in a notice.
    if (resultCode != 0) {
        emit signalStopUpdate();
        showFailure(failureText(resultCode));
        return;
    }
    // The page is hidden before the question, so only the message box stays on screen.
    hide();
    emit signalStopUpdate();
    const int answer = CommonUIProxy::showMessageBox(0, tr("Tip"),
        tr("The installation package  downloaded complete. Do you want to start updating?"), nullptr, true);
    // Only an answer of 0 goes on; any other answer returns and leaves the downloaded file in
    // place.
    if (answer != 0)
        return;
    // Checked again as it stands now: the file may have changed while the question was open.
    const QString path = vn::UpdateInstallerPath();
    if (!installer::matchesSha256(path, m_downloadSha256)) {
        QFile::remove(path);
        showFailure(failureText(kUnverifiedInstaller));
    } else if (!m_launcher || !m_launcher(path))
        showFailure(tr("The installation package could not be started."));
}

QString WgtUpdateDetail::failureText(long resultCode)
{
    // The four transport codes share the network text; the three negative codes come from this
    // class, and every other code is explained by DownloadFailureText.
    switch (resultCode) {
    case vn::HttpClient::kCouldNotResolve:
    case vn::HttpClient::kCouldNotConnect:
    case vn::HttpClient::kTimedOut:
    case vn::HttpClient::kReceiveError:
        return tr("The network is abnormal, please check the computer's networking status.");
    case kUnverifiedInstaller:
        return tr("Failed to download installation package.") + QLatin1Char('\n')
            + tr("The file failed its check: it is not the installer the version information vouched for, and it "
                 "was deleted.");
    case kInstallerWithoutHash:
        return tr("Failed to download installation package.") + QLatin1Char('\n')
            + tr("The version information gives no check value for the installer, so it was not downloaded.");
    case vn::HttpClient::kTooLarge:
        return tr("Failed to download installation package.") + QLatin1Char('\n')
            + tr("The installer is larger than allowed; the download was stopped.");
    case kUpdateFolderUnusable:
        return tr("Failed to download installation package.") + QLatin1Char('\n')
            + tr("The update folder could not be made private, so nothing was downloaded.");
    default:
        // The status is not known here: the installer's address is the version reply's.
        return tr("Failed to download installation package.") + QLatin1Char('\n')
            + DownloadFailureText::cause(int(resultCode), 0, 0, vn::UpdateInstallerPath());
    }
}

void WgtUpdateDetail::showFailure(const QString& text)
{
    // A notice the user closes: a waiting dialog's spinner would say that something is still going on.
    CommonUIProxy::showNoticeBox(MsgError, tr("Tip"), text, nullptr);
}

void WgtUpdateDetail::on_pBtnUpdate_clicked()
{
    // The usage event is recorded first; the download then starts on the pool before the page asks
    // to close.
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(ZREventName::getInstance().pcpersonal_set_update_now);
    startDownload();
    emit signalClose();
}

void WgtUpdateDetail::on_pBtnCancel_clicked()
{
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(ZREventName::getInstance().pcpersonal_set_update_later);
    emit signalClose();
    // Emitted before leaving, so a forced update closes its window and then ends the client.
    leaveIfForced();
}

void WgtUpdateDetail::on_pBtnClose_clicked()
{
    emit signalClose();
    leaveIfForced();
}

void WgtUpdateDetail::leaveIfForced()
{
    if (m_force && m_exitApp)
        m_exitApp();
}

void WgtUpdateDetail::slotStopDownLoad()
{
    // Two flags for two threads: this one silences progress figures already queued on the GUI
    // thread, and m_stop tells the task which signal to emit.
    m_stopRequested = true;
    m_stop.store(true);
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    dataCore.CancelDownLoad();
    dataCore.ReleaseDownLoad();
    emit signalClose();
}

void WgtUpdateDetail::paintEvent(QPaintEvent*)
{
    // Drawing PE_Widget lets the style sheet's background and border reach this plain QWidget
    // subclass.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
