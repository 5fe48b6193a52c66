/*
 * Drives the update dialog: a stacked widget holds the progress, no-update, offer and loading
 * pages, and m_updateState names the page showCurrentPage should bring up. startCheckUpdate runs
 * checkUpdate on m_pool, and checkUpdate queues the store reply back to applyReply on the GUI
 * thread, which turns it into a state through takeOffer. askOnNextShow parks the current state in
 * m_stateBeforeCheck and sets the loading state, so the next showCurrentPage starts a check and
 * applyReply restores the parked state before judging the reply. Forced and prompting offers raise
 * signalShowUpdateCheckDialog, whose handler shows the current page and emits signalShowUpdateWnd.
 */
#include "WgtUpdateManager.h"

#include "WgtCheckUpdate.h"
#include "WgtUpdateDetail.h"
#include "WgtUpdateProgress.h"
#include "foundation/ClientVersion.h"
#include "media/VnCore.h"
#include "provider/logbase/LogBase.h"
#include "storeclient/DigitalStoreManager.h"
#include "uikit/MovieWhileShown.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr char kTag[] = "VnUpdate";

// The default exit for a refused forced update: the media core is uninitialised first, then the
// event loop is asked to return 0.
void endClient()
{
    Base::CSingleton<VnCore>::Instance().UnIntialize();
    QCoreApplication::exit(0);
}

} // namespace

WgtUpdateManager::WgtUpdateManager(QWidget* parent)
    : QDialog(parent)
    , m_pages(new QStackedWidget(this))
    , m_progress(new WgtUpdateProgress)
    , m_check(new WgtCheckUpdate)
    , m_detail(new WgtUpdateDetail)
    , m_loading(nullptr)
{
    setObjectName(QStringLiteral("WgtUpdateManager"));
    setWindowTitle(QStringLiteral("WgtUpdateManager"));
    resize(617, 312);
    setMinimumSize(617, 312);
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::FramelessWindowHint);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    grid->addWidget(m_pages);

    m_progress->setObjectName(QStringLiteral("wgtUpdateProgress"));
    m_check->setObjectName(QStringLiteral("wgtUpdateCheck"));
    m_detail->setObjectName(QStringLiteral("wgtUpdateDetail"));
    auto* loadingPage = new QWidget;
    loadingPage->setObjectName(QStringLiteral("wgtLoading"));
    loadingPage->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    // The pages are inserted in Page enum order, so each enum value is also the page's stack
    // index; showCurrentPage relies on that when it passes m_updateState straight to
    // setCurrentIndex.
    m_pages->insertWidget(PageProgress, m_progress);
    m_pages->insertWidget(PageCheck, m_check);
    m_pages->insertWidget(PageDetail, m_detail);
    m_pages->insertWidget(PageLoading, loadingPage);
    m_pages->setCurrentIndex(PageProgress);

    m_check->setCurrentVersion(vn::kClientVersion);
    // The movie is parented to the loading page, which the stack and thus the dialog own.
    m_loading = new QMovie(QStringLiteral(":/UICommon/Assert/Image/ico_loading.gif"), QByteArray(), loadingPage);
    m_loading->setScaledSize(QSize(32, 32));
    auto* loadingLabel = new QLabel(loadingPage);
    loadingLabel->setObjectName(QStringLiteral("labLoading"));
    loadingLabel->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    loadingLabel->setMovie(m_loading);
    MovieWhileShown::attach(m_loading, loadingLabel);
    loadingLabel->resize(32, 32);
    // Centred from the dialog's starting size of 617 by 312: (617 - 32) / 2 = 292 and (312 - 32) /
    // 2 = 140.
    loadingLabel->move((width() - 32) / 2, (height() - 32) / 2);

    // Both the detail and the progress page get the default exit; a caller can replace it later
    // through setExitApp.
    setExitApp(endClient);
    connect(m_check, &WgtCheckUpdate::signalClose, this, &QDialog::close);
    connect(m_detail, &WgtUpdateDetail::signalClose, this, &QDialog::close);
    // A finished stop closes both pages and the dialog; showCurrentPage and showProgressPage show
    // a closed page again later.
    connect(m_detail, &WgtUpdateDetail::signalFinishedStopDownload, this, [this] {
        m_detail->close();
        m_progress->close();
        close();
    });
    // Stopping the update falls back to whatever page m_updateState names.
    connect(m_detail, &WgtUpdateDetail::signalStopUpdate, this, [this] {
        VN_LOG_DEBUG(kTag, "signalStopUpdate {}", m_updateState);
        showCurrentPage();
    });
    // Closing the progress page stops the download through the detail page's slot.
    connect(m_progress, &WgtUpdateProgress::signalStopDownLoad, m_detail, &WgtUpdateDetail::slotStopDownLoad);
    connect(this, &WgtUpdateManager::signalShowUpdateCheckDialog, this, [this] {
        showCurrentPage();
        emit signalShowUpdateWnd();
    });
}

WgtUpdateManager::~WgtUpdateManager()
{
    // Blocks until any queued or running checkUpdate has finished, so no pool thread uses the
    // dialog after it is gone.
    m_pool.waitForDone();
}

void WgtUpdateManager::setExitApp(std::function<void()> exitApp)
{
    m_detail->setExitApp(exitApp);
    // The detail page gets a copy and the progress page takes the original, so the function is
    // moved only after its last copy is made.
    m_progress->setExitApp(std::move(exitApp));
}

void WgtUpdateManager::startCheckUpdate()
{
    // The lambda captures this; the destructor's waitForDone keeps it valid for the whole check.
    m_pool.start([this] { checkUpdate(); });
}

void WgtUpdateManager::checkUpdate()
{
    QJsonObject reply;
    // Blocks this pool thread on the store service; the code is only logged, and the reply object
    // alone decides the outcome in applyReply.
    const int code = Base::CSingleton<DigitalStoreManager>::Instance().checkVersionUpdate(&reply);
    VN_LOG_INFO(kTag, "version check answered {}", code);
    // The members and pages belong to the GUI thread; the reply goes there.
    QMetaObject::invokeMethod(
        this, [this, reply] { applyReply(reply); }, Qt::QueuedConnection);
}

void WgtUpdateManager::askOnNextShow()
{
    // A download counts as running only while the dialog is visible on the progress page; a check
    // already asked for is not asked again, which keeps m_stateBeforeCheck from being overwritten
    // with PageLoading.
    const bool downloading = isVisible() && m_pages->currentIndex() == PageProgress;
    if (downloading || m_updateState == PageLoading)
        return;
    // Parked so applyReply can restore it: with an offer showing, the state goes from PageDetail
    // to PageLoading and back to PageDetail when the reply arrives, before the reply is judged.
    m_stateBeforeCheck = m_updateState;
    m_updateState = PageLoading;
}

void WgtUpdateManager::applyReply(const QJsonObject& reply)
{
    // Only a reply to askOnNextShow finds the loading state; a silent check leaves the state as it
    // is until the reply is judged.
    const bool asked = m_updateState == PageLoading;
    if (asked)
        m_updateState = m_stateBeforeCheck;
    UpdateOffer offer;
    const bool answered = UpdateOffer::fromReply(reply, &offer);
    m_check->setCheckFailed(!answered);
    if (!answered) {
        VN_LOG_WARN(kTag, "the version check got no usable answer");
        // A failed check keeps a known offer on the detail page; any other state, the progress
        // page included, falls to the no-update page.
        if (m_updateState != PageDetail)
            m_updateState = PageCheck;
    } else {
        takeOffer(offer);
    }
    // The user waits on the loading page for this answer.
    if (asked && m_pages->currentIndex() == PageLoading)
        showCurrentPage();
}

void WgtUpdateManager::takeOffer(const UpdateOffer& offer)
{
    // Stored even when it offers nothing, so lastOffer always holds the latest answered reply.
    m_offer = offer;
    // No update: the detail page keeps its old fields, but the state leaves PageDetail.
    if (!offer.offersUpdate()) {
        m_updateState = PageCheck;
        return;
    }
    m_detail->setUpdateDetail(offer.updateDescription);
    m_detail->setAppUrl(offer.appUrl);
    m_detail->setInstallerSha256(offer.sha256);
    m_detail->setLatestVersion(offer.latestVersion);
    m_detail->setLocalVersion(vn::kClientVersion);
    m_updateState = PageDetail;
    // Every offer sets the force state, so an earlier forced offer does not outlive a later one.
    const bool force = offer.isForce == 1;
    m_detail->slotForceUpdate(force);
    m_progress->setForceUpdate(force);
    if (force)
        emit signalShowUpdateCheckDialog();
    if (offer.isPrompt == 1)
        emit signalShowUpdateCheckDialog();
}

void WgtUpdateManager::showCurrentPage()
{
    // A state outside 0 to 3 leaves the shown page unchanged.
    if (m_updateState < PageProgress || m_updateState > PageLoading)
        return;
    m_pages->setCurrentIndex(m_updateState);
    // A page closed at the end of a download is shown again with its window.
    m_pages->currentWidget()->show();
    fitToCurrentPage();
    // The loading page starts the check itself, so askOnNextShow followed by showCurrentPage puts
    // the spinner up before the store is asked.
    if (m_updateState == PageLoading)
        startCheckUpdate();
}

void WgtUpdateManager::showProgressPage()
{
    // A page closed by a stopped download starts afresh as well.
    if (m_pages->currentIndex() == PageProgress && m_progress->isVisibleTo(this))
        return;
    // The bar goes back to 0 whenever the page is brought up afresh, so a restarted download does
    // not show the last figure.
    m_pages->setCurrentIndex(PageProgress);
    m_progress->show();
    m_progress->slotSetProgress(0);
    fitToCurrentPage();
}

void WgtUpdateManager::fitToCurrentPage()
{
    // The pages are taller than the window's own minimum, and an offer's
    // description may run over several lines: the window takes the page's height.
    const QWidget* page = m_pages->currentWidget();
    // Height-for-width pages are measured at the dialog's current width; with the window minimum
    // of 312 and the progress page fixed at 332, the dialog grows to at least 332.
    const int pageHeight = page->hasHeightForWidth() ? page->heightForWidth(width()) : page->sizeHint().height();
    resize(width(), std::max({ minimumHeight(), page->minimumHeight(), pageHeight }));
}

void WgtUpdateManager::setUpdateProgress(double progress)
{
    m_progress->slotSetProgress(progress);
}

int WgtUpdateManager::currentPage() const
{
    // The page actually on screen, which can differ from updateState while a check runs or after
    // showProgressPage.
    return m_pages->currentIndex();
}
