#include "MgrMiniBlink.h"

#include "AccountWebStorage.h"
#include "CommonUIProxy.h"
#include "KitFont.h"
#include "LinkOpener.h"
#include "VnDlgWaiting.h"
#include "VnMessageBox.h"
#include "WindowCompositing.h"
#include "WkeApiTable.h"

#include "cloud/LogMask.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/FileVersion.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/webengine/BrowserHandoffPage.h"
#include "provider/logbase/LogBase.h"
#include "provider/webengine/WkeWebWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

constexpr const char* kTag = "VnUiCommon";
const QString kBlank = QStringLiteral("about:blank");

const WkeApiTable& api()
{
    return WkeApiTable::table();
}

VnJsBridge& bridge()
{
    return Base::CSingleton<VnJsBridge>::Instance();
}

// Addresses and scripts carry tokens and phone numbers.
QString forLog(const QString& text)
{
    return LogMask::maskedText(text);
}

PageLoadFailure::Cause causeOf(WkeLoadFailure failure)
{
    switch (failure) {
    case WkeLoadServerError:
        return PageLoadFailure::ServerError;
    case WkeLoadCertificate:
        return PageLoadFailure::Certificate;
    case WkeLoadTooManyRedirects:
        return PageLoadFailure::TooManyRedirects;
    case WkeLoadNoAnswer:
        return PageLoadFailure::NoAnswer;
    case WkeLoadUnreachable:
        break;
    }
    return PageLoadFailure::Unreachable;
}

} // namespace

MgrMiniBlink::MgrMiniBlink(QObject* parent, int windowType, int timeoutMs)
    : QObject(parent)
    , m_nWindowType(windowType)
    , m_timeoutMs(timeoutMs)
{
    initWebView();
    _InitializeConnect();
}

MgrMiniBlink::~MgrMiniBlink()
{
    // A load still waiting returns now (or when the loops above it end).
    if (m_pWaitingDlg && m_pWaitingDlg->isVisible())
        m_pWaitingDlg->stopWaiting();
    if (m_webView)
        api().wkeDestroyWebWindow(m_webView);
    delete m_engineNotice.data();
    delete m_loadFailure.data();
}

WkeWebWindow* MgrMiniBlink::webView() const
{
    return m_webView;
}

QWidget* MgrMiniBlink::parentWidget() const
{
    return qobject_cast<QWidget*>(parent());
}

void MgrMiniBlink::initWebView()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (api().loaded())
        createWebWindow(parent);
    m_pWaitingDlg = std::make_shared<VnDlgWaiting>(tr("Loading,please wait..."), m_timeoutMs, parent);
    // Only a page load: left, the page or its failure still shows when it comes.
    m_pWaitingDlg->setLeavable(true);
}

void MgrMiniBlink::createWebWindow(QWidget* parent)
{
    const WkeApiTable& engine = api();
    // A link the user clicked in a page that the system cannot open is told.
    BrowserHandoffPage::setOpener([](const QUrl& url) { LinkOpener::open(url, QApplication::activeWindow()); });
    if (m_nWindowType == TopLevelWindow) {
        m_webView = engine.wkeCreateWebWindow(
            WkeTransparentWindow, parent, parent->x(), parent->y(), parent->width(), parent->height());
        // Unblended, what a page leaves unpainted would show black.
        engine.wkeSetTransparent(m_webView, WindowCompositing::blended());
    } else {
        m_webView = engine.wkeCreateWebWindow(WkeChildWindow, parent, 0, 0, parent->width(), parent->height());
    }
    WkeWebWindow* view = m_webView;
    // The name a test driving the client finds the page by.
    view->setObjectName(QStringLiteral("m_pWebView"));
    engine.wkeSetLocalStorageFullPath(view, AccountWebStorage::folder());
    engine.wkeSetNavigationScope(view, &VnJsBridge::isPlatformPageUrl);
    engine.wkeOnDocumentReady(view, &MgrMiniBlink::onDocumentReady, this);
    // The view forgets these callbacks when the manager destroys it, so the manager is alive when they come.
    engine.wkeOnRenderGone(view, &MgrMiniBlink::onRenderGone, this);
    engine.wkeOnLoadFailed(view, &MgrMiniBlink::onLoadFailed, this);
    engine.wkeJsBindObject(view, QStringLiteral("QtBridge"),
        VnJsBridge::createPageEndpoint(view, [view, url = engine.wkeGetURL] { return QUrl(url(view)); }));
    const std::string version = GetFileVersionString(QCoreApplication::applicationFilePath().toStdString());
    engine.wkeSetUserAgent(
        view, engine.wkeGetUserAgent(view) + QStringLiteral(" Diz_UV@") + QString::fromStdString(version));
}

void MgrMiniBlink::onDocumentReady(WkeWebWindow* view, void*)
{
    // Every manager hears it and picks its own view.
    emit bridge().signalLoadFinish(view);
}

void MgrMiniBlink::onRenderGone(WkeWebWindow*, void* param)
{
    auto* self = static_cast<MgrMiniBlink*>(param);
    self->hideWindow();
    if (self->m_pWaitingDlg)
        self->m_pWaitingDlg->stopWaiting();
    // Not inside the engine's own signal: the top-level form opens a modal box.
    QTimer::singleShot(0, self, &MgrMiniBlink::showEngineTrouble);
}

void MgrMiniBlink::onLoadFailed(WkeWebWindow*, void* param, WkeLoadFailure failure)
{
    auto* self = static_cast<MgrMiniBlink*>(param);
    self->hideWindow();
    if (self->m_pWaitingDlg)
        self->m_pWaitingDlg->stopWaiting();
    const PageLoadFailure::Cause cause = causeOf(failure);
    // Not inside the engine's own call: the top-level form opens a modal box.
    QTimer::singleShot(0, self, [self, cause] { self->tellLoadFailure(cause); });
}

void MgrMiniBlink::tellLoadFailure(PageLoadFailure::Cause cause)
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (m_nWindowType != TopLevelWindow) {
        showFailurePanel(cause);
        return;
    }
    CommonUIProxy::showMessageBox(MsgError, tr("Error"), PageLoadFailure::causeText(cause), parent, true);
}

void MgrMiniBlink::showFailurePanel(PageLoadFailure::Cause cause)
{
    QWidget* parent = parentWidget();
    if (!parent || m_nWindowType == TopLevelWindow)
        return;
    if (!m_loadFailure) {
        m_loadFailure = new PageLoadFailure(parent);
        connect(m_loadFailure, &PageLoadFailure::signalReload, this, [this] { LoadUrl(m_lastUrl); });
    }
    m_loadFailure->setCause(cause);
    m_loadFailure->setGeometry(parent->rect());
    m_loadFailure->raise();
    m_loadFailure->show();
}

void MgrMiniBlink::showEngineTrouble()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QString text = tr("This page cannot be shown: the web engine could not start or stopped unexpectedly.");
    VN_LOG_WARN(kTag, "#showEngineTrouble#no page can be shown");
    if (m_nWindowType == TopLevelWindow) {
        CommonUIProxy::showMessageBox(MsgError, tr("Error"), text, parent, true);
        return;
    }
    if (!m_engineNotice) {
        m_engineNotice = new QLabel(text, parent);
        m_engineNotice->setObjectName(QStringLiteral("m_engineNotice"));
        m_engineNotice->setAlignment(Qt::AlignCenter);
        m_engineNotice->setWordWrap(true);
        m_engineNotice->setStyleSheet(kitFontSheet(14) + QStringLiteral("color:#666666;background-color:#FFFFFF;"));
    }
    m_engineNotice->setGeometry(parent->rect());
    m_engineNotice->raise();
    m_engineNotice->show();
}

void MgrMiniBlink::_InitializeConnect()
{
    connect(&bridge(), &VnJsBridge::signalCloseWidget, this, [this](void* view) {
        if (!m_webView || view != m_webView.data())
            return;
        api().wkeLoadURL(m_webView, kBlank);
        hideWindow();
        emit signalShowWindow(false);
    });
    connect(&bridge(), &VnJsBridge::signalLoadFinish, this, [this](void* view) {
        if (!m_webView || view != m_webView.data() || api().wkeGetURL(m_webView) == kBlank)
            return;
        m_pWaitingDlg->stopWaiting();
        showWindow();
    });
    if (m_pWaitingDlg) {
        connect(m_pWaitingDlg.get(), &VnDlgWaiting::signalTimeout, this, [this] {
            // A page that answers later must not show behind the box, nor over the failure.
            if (m_webView)
                api().wkeLoadURL(m_webView, kBlank);
            hideWindow();
            const bool silent = std::exchange(m_bRefresh, false);
            QWidget* parent = parentWidget();
            VN_LOG_WARN(kTag, "a page did not answer in {} ms", m_timeoutMs);
            // One notice: a page area says it in place of the page, a window of its own in a box.
            if (m_nWindowType != TopLevelWindow)
                showFailurePanel(PageLoadFailure::NoAnswer);
            else if (!silent && parent)
                CommonUIProxy::showMessageBox(MsgError, tr("Error"),
                    tr("Request failed. Please check the status of the computer networking"), parent, true);
        });
        connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_yunGuangboLoginDidFinished, this,
            [this] { m_pWaitingDlg->stopWaiting(); });
    }
}

bool MgrMiniBlink::startLoading(const QString& url)
{
    if (!m_webView) {
        showEngineTrouble();
        return false;
    }
    if (m_engineNotice)
        m_engineNotice->hide();
    if (m_loadFailure)
        m_loadFailure->hide();
    if (url != kBlank)
        m_lastUrl = url;
    api().wkeLoadURL(m_webView, url);
    return true;
}

void MgrMiniBlink::loadWithWaiting(const QString& url, QWidget* centreOn)
{
    if (!m_pWaitingDlg)
        return;
    hideWindow();
    if (!startLoading(url))
        return;
    // Held here: a load started meanwhile may delete this manager, and with
    // it its share of the dialog, while the dialog still runs. Nothing of the
    // manager is touched once the dialog has ended.
    const std::shared_ptr<VnDlgWaiting> dialog = m_pWaitingDlg;
    dialog->startWaiting(centreOn);
}

void MgrMiniBlink::LoadUrl(const QString& url)
{
    VN_LOG_INFO(kTag, "#LoadUrl#{}", forLog(url));
    loadWithWaiting(url, parentWidget());
}

void MgrMiniBlink::RefreshUrl(const QString& url)
{
    VN_LOG_INFO(kTag, "#RefreshUrl#{}", forLog(url));
    m_bRefresh = true;
    loadWithWaiting(url, parentWidget());
}

void MgrMiniBlink::AuthLoadUrl(const QString& url)
{
    VN_LOG_INFO(kTag, "#AuthLoadUrl#{}", forLog(url));
    // A parent that is a window of its own centres the dialog itself.
    QWidget* parent = parentWidget();
    loadWithWaiting(url, parent && parent->parentWidget() ? parent->parentWidget() : parent);
}

void MgrMiniBlink::LoadUrlWithoutLoadingDialog(const QString& url)
{
    VN_LOG_INFO(kTag, "#LoadUrlWithoutLoadingDialog#{}", forLog(url));
    hideWindow();
    startLoading(url);
}

void MgrMiniBlink::AsyncLoadUrl(const QString& url)
{
    VN_LOG_INFO(kTag, "#AsyncLoadUrl#{}", forLog(url));
    startLoading(url);
}

void MgrMiniBlink::ReflushUrl(const QString& url)
{
    VN_LOG_INFO(kTag, "#ReflushUrl#{}", forLog(url));
    if (!startLoading(url))
        return;
    placeWindow();
    api().wkeShowWindow(m_webView, true);
}

void MgrMiniBlink::LoadBlank()
{
    hideWindow();
    if (m_webView)
        api().wkeLoadURL(m_webView, kBlank);
}

void MgrMiniBlink::showWindow()
{
    placeWindow();
    if (m_webView)
        api().wkeShowWindow(m_webView, true);
    emit signalShowWindow(true);
}

void MgrMiniBlink::hideWindow()
{
    if (m_webView)
        api().wkeShowWindow(m_webView, false);
}

void MgrMiniBlink::placeWindow()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (m_engineNotice)
        m_engineNotice->setGeometry(parent->rect());
    if (m_loadFailure)
        m_loadFailure->setGeometry(parent->rect());
    if (m_webView && m_nWindowType == TopLevelWindow)
        api().wkeMoveWindow(m_webView, parent->x(), parent->y(), parent->width(), parent->height());
    else if (m_webView)
        api().wkeResizeWindow(m_webView, parent->width(), parent->height());
    CommonUIProxy::moveToCenter(m_pWaitingDlg.get(), parent);
    m_pWaitingDlg->_MoveToCenter(parent);
}

void MgrMiniBlink::ChangeConfig()
{
    // Inside a closure, as the page's other calls from the client run.
    RunJS("(function(){window.QtBridge_Call_FinishEditAlarm();})();");
}

bool MgrMiniBlink::RunJS(std::string script)
{
    const QString text = QString::fromStdString(script);
    VN_LOG_INFO(kTag, "#RunJS#{}", forLog(text));
    return m_webView && api().wkeRunJS(m_webView, text);
}
