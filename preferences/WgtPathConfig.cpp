/*
 * Lets the user see, change and open the folders for recordings and snapshots stored in the
 * VnLocalConfig singleton, and passes on results of the cloud's content check. The constructor
 * builds the form, fills both read-only fields from the configuration and wires the buttons by
 * object name. changeFolder and openFolder serve both rows, given that row's field, its default
 * folder and, for changing, its store function. showEvent and reviewResultText both run the stored
 * content query on a worker thread and report through the CSignalCtrlMsg hub.
 */
#include "WgtPathConfig.h"

#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTimer.h"
#include "media/WriteFailureCode.h"
#include "platform/FileManager.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/GlobalObj.h"
#include "uikit/WgtLoading.h"
#include "uikit/ZRToastDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Log tag for every message from this page.
constexpr const char* kTag = "VnPreferences";

// The rules select widgets by the object names set in buildForm and folderRow.
const char* const kStyle = R"(
#wgtTitle { background: #FFFFFF; border-top-left-radius: 4px; border-top-right-radius: 4px; }
#wgtBody { background: #FFFFFF; border-bottom-left-radius: 4px; border-bottom-right-radius: 4px; }
#labelSetting { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 18px; font-weight: 600; color: #36414D; }
#labRecordPath, #labCapturePath { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 14px; color: #36414C; }
#editRecordPath, #editCapturePath { border: 1px solid #D9E0EB; border-radius: 1px; color: #ADB9C7;
  padding-left: 12px; font-size: 12px; }
#label1, #label2 { font-size: 12px; color: #5C6166; font-weight: 300; }
#pBtnOpenRecordPath, #pBtnOpenCapturePath { background: transparent; border: none; font-size: 12px; color: #1AB2FF; }
#pBtnOpenRecordPath:hover, #pBtnOpenCapturePath:hover { color: rgba(26, 178, 255, 200); }
#pBtnChgRecordPath, #pBtnChgCapturePath { border-image: url(:/Button/Assets/Image/Button/btn_modify.png); }
#pBtnClose { image: url(:/Button/Assets/Image/Button/icon_close.png); border: none; padding: 4px; }
#pBtnClose:hover { background: #F5F5F5; }
)";

// Configured paths are read as UTF-8, matching the toUtf8 that changeFolder uses when it stores a
// folder.
QString fromConfig(const std::string& folder)
{
    return QString::fromUtf8(folder.c_str());
}

// getContentInfo fills the three out-fields and its return value lands in result. reviewResultText
// treats a non-zero result as no answer. The function runs off the GUI thread through
// QtConcurrent.
WgtPathConfig::ContentInfo askCloud()
{
    WgtPathConfig::ContentInfo info;
    info.result = Base::CSingleton<ZRNetManager>::Instance().getContentInfo(
        info.checkResult, info.contentEnable, info.latestContent);
    return info;
}

// Returns an empty string when the user cancels; ShowDirsOnly lists folders only.
QString chooseWithDialog(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

// A plain function, so changeFolder can take either row's store function as a pointer.
void storeRecordFolder(const std::string& folder)
{
    Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(folder);
}

void storeCaptureFolder(const std::string& folder)
{
    Base::CSingleton<VnLocalConfig>::Instance().SetCapturePath(folder);
}

// Where a folder dialog can start: the folder, or the nearest folder above it that exists.
QString nearestFolder(const QString& folder)
{
    // Example: for /a/b/c where only /a exists, the loop tests /a/b/c, then /a/b, and stops at the
    // folder /a. If nothing exists it stops at the root, so the loop always ends.
    QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!info.isDir() && !info.isRoot())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

} // namespace

WgtPathConfig::WgtPathConfig(QWidget* parent)
    : QWidget(parent)
    , m_reviewTimer(new ZRTimer(this))
    , m_contentQuery(askCloud)
    , m_chooseFolder(chooseWithDialog)
{
    // Must run first: it creates the line edits and sets the m_recordPath and m_capturePath used
    // on the next lines.
    buildForm();
    setWindowFlags(Qt::FramelessWindowHint);
    const VnLocalConfig& config = Base::CSingleton<VnLocalConfig>::Instance();
    m_recordPath->setText(fromConfig(config.GetRecordPath()));
    m_capturePath->setText(fromConfig(config.GetCapturePath()));
    // With the fields read-only and unfocusable, the buttons are the only way to change a path.
    m_recordPath->setContextMenuPolicy(Qt::NoContextMenu);
    m_capturePath->setContextMenuPolicy(Qt::NoContextMenu);

    // Each timeout of m_reviewTimer runs one review check, with its modal wait.
    connect(m_reviewTimer, &ZRTimer::signal_timeout, this, &WgtPathConfig::reviewResultText);
    // Found by name, so renaming the button in buildForm would give this connect a null sender.
    connect(findChild<QPushButton*>(QStringLiteral("pBtnClose")), &QPushButton::clicked, this,
        &WgtPathConfig::didClickedCloseBtn);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 100));
    shadow->setBlurRadius(9);
    // The shadow goes on the frame wgt_bg, which fills the page.
    findChild<QWidget*>(QStringLiteral("wgt_bg"))->setGraphicsEffect(shadow);
    // Connects the on_..._clicked slots to the buttons named in folderRow; names and slot names
    // must stay in step.
    QMetaObject::connectSlotsByName(this);
}

void WgtPathConfig::buildForm()
{
    setObjectName(QStringLiteral("WgtPathConfig"));
    resize(635, 427);
    // Width is fixed at 635, while height may range from 425 to 427.
    setMinimumSize(635, 425);
    setMaximumSize(635, 427);
    setStyleSheet(QLatin1String(kStyle));

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("bg_layout"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* background = new QFrame(this);
    background->setObjectName(QStringLiteral("wgt_bg"));
    background->setFrameShape(QFrame::StyledPanel);
    background->setFrameShadow(QFrame::Raised);
    outer->addWidget(background);
    auto* column = new QVBoxLayout(background);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QWidget(background);
    title->setObjectName(QStringLiteral("wgtTitle"));
    title->setAttribute(Qt::WA_StyledBackground);
    title->setFixedHeight(37);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(6);
    // The top margin of 20 sets the caption and the close button low inside the 37-high bar.
    titleRow->setContentsMargins(21, 20, 16, 0);
    auto* caption = new QLabel(tr("设置"), title);
    caption->setObjectName(QStringLiteral("labelSetting"));
    titleRow->addWidget(caption);
    titleRow->addStretch();
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("pBtnClose"));
    close->setFixedSize(20, 20);
    close->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(close);
    column->addWidget(title);

    auto* body = new QWidget(background);
    body->setObjectName(QStringLiteral("wgtBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto* rows = new QVBoxLayout(body);
    rows->setObjectName(QStringLiteral("verticalLayout_2"));
    rows->setSpacing(22);
    rows->setContentsMargins(50, 50, 50, 50);
    rows->addWidget(folderRow("widget", "labRecordPath", tr("录像存储路径"), "editRecordPath", "pBtnChgRecordPath",
        "label1", tr("本地录像在电脑中的存储位置"), "pBtnOpenRecordPath"));
    rows->addWidget(folderRow("widget_2", "labCapturePath", tr("拍照存储路径"), "editCapturePath", "pBtnChgCapturePath",
        "label2", tr("本地抓拍图片在电脑中存储的位置"), "pBtnOpenCapturePath"));
    rows->addStretch();
    column->addWidget(body);

    // Found by the names passed to folderRow. The rows were reparented into the body, and
    // findChild searches recursively, so the search still reaches them.
    m_recordPath = findChild<QLineEdit*>(QStringLiteral("editRecordPath"));
    m_capturePath = findChild<QLineEdit*>(QStringLiteral("editCapturePath"));
}

QWidget* WgtPathConfig::folderRow(const char* rowName, const char* label, const QString& caption, const char* edit,
    const char* change, const char* hint, const QString& hintText, const char* open)
{
    // Created under this widget and moved into the body when the caller adds it to its layout.
    auto* row = new QWidget(this);
    row->setObjectName(QLatin1String(rowName));
    row->setFixedHeight(67);
    auto* grid = new QGridLayout(row);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(caption, row);
    name->setObjectName(QLatin1String(label));
    grid->addWidget(name, 0, 0);
    auto* folder = new QLineEdit(row);
    folder->setObjectName(QLatin1String(edit));
    // Read-only and unfocusable: the path changes only through changeFolder.
    folder->setReadOnly(true);
    folder->setFocusPolicy(Qt::NoFocus);
    folder->setFixedHeight(32);
    folder->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(folder, 0, 1);
    auto* changeButton = new QPushButton(row);
    changeButton->setObjectName(QLatin1String(change));
    changeButton->setFixedSize(61, 35);
    changeButton->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(changeButton, 0, 2);

    auto* under = new QWidget(row);
    auto* line = new QHBoxLayout(under);
    line->setSpacing(0);
    line->setContentsMargins(0, 0, 0, 0);
    auto* hintLabel = new QLabel(hintText, under);
    hintLabel->setObjectName(QLatin1String(hint));
    hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(hintLabel);
    auto* openButton = new QPushButton(tr("打开文件位置"), under);
    openButton->setObjectName(QLatin1String(open));
    openButton->setFocusPolicy(Qt::NoFocus);
    openButton->setCursor(Qt::PointingHandCursor);
    line->addWidget(openButton);
    line->addStretch();
    // The hint and the open button sit under the field in column 1, starting at its left edge.
    grid->addWidget(under, 1, 1);
    return row;
}

void WgtPathConfig::on_pBtnChgRecordPath_clicked()
{
    changeFolder(m_recordPath, ZREventName::getInstance().pcpersonal_set_video_storage_path, tr("Select Record Path"),
        VnLocalConfig::DefaultRecordPath(), storeRecordFolder);
}

void WgtPathConfig::on_pBtnChgCapturePath_clicked()
{
    changeFolder(m_capturePath, ZREventName::getInstance().pcpersonal_set_photo_storage_path, tr("Select Capture Path"),
        VnLocalConfig::DefaultCapturePath(), storeCaptureFolder);
}

void WgtPathConfig::changeFolder(QLineEdit* edit, const QString& eventId, const QString& caption,
    const std::string& defaultFolder, void (*store)(const std::string& folder))
{
    // The usage event is recorded on every click, even when the user then cancels the dialog.
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(eventId);
    // A missing start folder would leave the dialog in the process's folder with its last name typed in.
    if (edit->text() == QString::fromStdString(defaultFolder))
        QDir().mkpath(edit->text());
    // The dialog starts at the field's folder or, if that is missing, the nearest existing folder
    // above it.
    const QString folder = m_chooseFolder(this, caption, nearestFolder(edit->text()));
    // An empty result means the dialog was cancelled, so nothing changes.
    if (folder.isEmpty())
        return;
    // Told now, not at the first recording or snapshot that would fail there.
    // A folder not made yet is made, as the first file would make it.
    QDir().mkpath(folder);
    // A non-zero cause means the folder takes no writes. The cause picks the error text shown, and
    // the old folder stays in both the field and the configuration.
    const int cause = WriteFailureCode::tryWrite(folder);
    if (cause != 0) {
        VN_LOG_WARN(kTag, "the chosen folder {} takes no writes ({}); {} stays", folder, cause, edit->text());
        CommonUIProxy::showFailTip(
            tr("This folder cannot be used: %1").arg(GlobalObj::instance().GetErrorText(cause)), this);
        return;
    }
    // Order: the field, then the configuration in memory, then the file. A failed save is only
    // logged, so the new folder is used in this run but may not survive a restart.
    edit->setText(folder);
    store(folder.toUtf8().toStdString());
    VnLocalConfig& config = Base::CSingleton<VnLocalConfig>::Instance();
    if (!config.SaveJsonFile())
        VN_LOG_ERROR(kTag, "the folder {} is in force but could not be saved", folder);
}

void WgtPathConfig::on_pBtnOpenRecordPath_clicked()
{
    openFolder(m_recordPath, VnLocalConfig::DefaultRecordPath());
}

void WgtPathConfig::on_pBtnOpenCapturePath_clicked()
{
    openFolder(m_capturePath, VnLocalConfig::DefaultCapturePath());
}

void WgtPathConfig::openFolder(const QLineEdit* edit, const std::string& defaultFolder)
{
    // Goes by the field, which changeFolder keeps equal to the configuration.
    const QString folder = edit->text();
    if (folder.isEmpty())
        return;
    // A configuration naming a file must not get that file opened or run. The
    // default folder is made on first need: nothing makes it before the first recording.
    const QFileInfo info(folder);
    QString problem;
    // Checked in order: an existing path that is not a folder, a missing folder other than the
    // default, and a missing default that cannot be made. For example, a missing default folder is
    // created and then opened, while any other missing folder only gets the tip.
    if (info.exists() && !info.isDir())
        problem = tr("“%1”不是文件夹");
    else if (!info.exists() && folder != QString::fromStdString(defaultFolder))
        problem = tr("文件夹“%1”不存在");
    else if (!info.exists() && !QDir().mkpath(folder))
        problem = tr("无法创建文件夹“%1”");
    if (!problem.isEmpty()) {
        VN_LOG_INFO(kTag, "folder not opened: {}", folder);
        // The problem text's %1 gets the path with native separators.
        CommonUIProxy::showFailTip(problem.arg(QDir::toNativeSeparators(folder)), this);
        return;
    }
    // Failing to show the folder gets its own tip, separate from the three problems above.
    if (!platform::fileManager()->showFolder(folder))
        CommonUIProxy::showFailTip(tr("无法打开文件夹“%1”").arg(QDir::toNativeSeparators(folder)), this);
}

void WgtPathConfig::didClickedCloseBtn()
{
    emit signalClose();
}

void WgtPathConfig::showEvent(QShowEvent* event)
{
    // Every show, not only the first, starts a fresh query with its own watcher.
    QWidget::showEvent(event);
    // The cloud may take its whole wait; the page shows at once and the name follows.
    auto* watcher = new QFutureWatcher<ContentInfo>(this);
    // The watcher is a child of the page, so if the page goes first the connection goes with it;
    // otherwise the watcher deletes itself after passing the result on.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher] {
        // Only contentEnable is passed on; result and checkResult are not looked at here.
        emit hub().signal_changeAppName(watcher->result().contentEnable);
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(m_contentQuery));
}

// Maps the cloud's check result to toast text: 0 is pending, 200 is success, and 340, 350, 360,
// 370 and 380 each name a kind of rejected content. Any other value, for example 500, gets the
// general rejection text.
QString WgtPathConfig::reviewText(int checkResult)
{
    switch (checkResult) {
    case 0:
        return QStringLiteral("审核中...");
    case 200:
        return QStringLiteral("修改成功");
    case 340:
        return QStringLiteral("输入内容涉政");
    case 350:
        return QStringLiteral("输入内容涉黑");
    case 360:
        return QStringLiteral("输入内容涉黄");
    case 370:
        return QStringLiteral("输入内容涉嫌诈骗");
    case 380:
        return QStringLiteral("输入内容涉嫌广告");
    default:
        return QStringLiteral("输入内容涉不合法");
    }
}

void WgtPathConfig::reviewResultText()
{
    // A modal wait the user may leave, because signalLeave rejects it.
    WgtLoading loading(this);
    loading.setLoadingText(QStringLiteral("修改中，请等待"));
    loading.setFixedSize(350, 100);
    loading.setLeavable(true);
    connect(&loading, &WgtLoading::signalLeave, &loading, &QDialog::reject);
    CommonUIProxy::moveToCenter(&loading, this);
    QFutureWatcher<ContentInfo> watcher;
    // The query's finished signal accepts the dialog, which ends exec.
    connect(&watcher, &QFutureWatcherBase::finished, &loading, &QDialog::accept);
    watcher.setFuture(QtConcurrent::run(m_contentQuery));
    // Only a read: the user may leave it, and its answer is dropped then.
    if (!watcher.isFinished() && loading.exec() != QDialog::Accepted) {
        VN_LOG_INFO(kTag, "review check left before its answer");
        return;
    }
    // Reached after the query finished or the dialog was accepted; result() returns the query's
    // ContentInfo.
    const ContentInfo info = watcher.result();
    // Without an answer there is no review result to tell.
    if (info.result != 0) {
        VN_LOG_WARN(kTag, "review check without an answer: {}", info.result);
        return;
    }
    // Every answered check shows a toast; only result 200 also passes contentEnable to the hub.
    ZRToastDlg::showToast(reviewText(info.checkResult), nullptr, 2);
    if (info.checkResult == 200)
        emit hub().signal_changeAppName(info.contentEnable);
}
