#include "WkeWebWindow.h"

#include "WebEnginePage.h"
#include "WebEngineProfiles.h"

#include "provider/logbase/LogBase.h"

#include <QPointer>
#include <QVariantList>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {

constexpr const char* kTag = "VnUiCommon";

// What a failed load left in the frame: the engine's own error page (whether
// it tells an HTTP status, and the network error it names), or a document of
// the server.
const QString kFailureProbe = QStringLiteral(
    "(function(){var t=document.body?document.body.innerText:'';var e=t.match(/ERR_[A-Z_]+/);"
    "return [location.protocol, location.href, /HTTP ERROR \\d{3}/.test(t), e?e[0]:''];})()");

// The cause the engine's error page names.
WkeLoadFailure failureOfErrorPage(bool httpError, const QString& netError)
{
    if (httpError)
        return WkeLoadServerError;
    if (netError.startsWith(QLatin1String("ERR_CERT_")) || netError.startsWith(QLatin1String("ERR_SSL_")))
        return WkeLoadCertificate;
    if (netError == QLatin1String("ERR_TOO_MANY_REDIRECTS"))
        return WkeLoadTooManyRedirects;
    if (netError == QLatin1String("ERR_TIMED_OUT") || netError == QLatin1String("ERR_CONNECTION_TIMED_OUT"))
        return WkeLoadNoAnswer;
    return WkeLoadUnreachable;
}

const char* causeForLog(WkeLoadFailure failure)
{
    switch (failure) {
    case WkeLoadServerError:
        return "the server answered with an error";
    case WkeLoadCertificate:
        return "the server's certificate is not trusted";
    case WkeLoadTooManyRedirects:
        return "too many redirects";
    case WkeLoadNoAnswer:
        return "the server did not answer";
    case WkeLoadUnreachable:
        break;
    }
    return "the server could not be reached";
}

QUrl withoutFragment(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

} // namespace

WkeWebWindow::WkeWebWindow(WkeWindowType type, QWidget* parent)
    : QWebEngineView(parent)
    , m_type(type)
    , m_transparent(type == WkeTransparentWindow)
    , m_channel(new QWebChannel(this))
{
    if (type == WkeTransparentWindow) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // The engine's menu (back, reload, save page, view source) is not the client's.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Created hidden, also inside a parent that is shown later.
    hide();
    usePage(webengine::profileFor(QString()));
    connect(this, &QWebEngineView::loadFinished, this, &WkeWebWindow::onLoadFinished);
    connect(this, &QWebEngineView::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
            VN_LOG_WARN(kTag, "the page process of a web window ended: status {}, exit code {}",
                static_cast<int>(status), exitCode);
            if (m_gone && status != QWebEnginePage::NormalTerminationStatus)
                m_gone(this, m_goneParam);
        });
}

// Before the first call page() must not be asked: it would make a page in the
// engine's default profile, which keeps its data outside the data folder.
void WkeWebWindow::usePage(QWebEngineProfile* profile)
{
    const QPointer<QWebEnginePage> previous = m_page;
    m_page = new WebEnginePage(profile, this);
    if (m_transparent)
        m_page->setBackgroundColor(Qt::transparent);
    m_page->setWebChannel(m_channel);
    m_page->setScope(m_scope);
    setPage(m_page);
    if (!m_userAgent.isEmpty())
        profile->setHttpUserAgent(m_userAgent);
    delete previous;
}

void WkeWebWindow::onLoadFinished(bool ok)
{
    const QUrl asked = m_asked;
    m_asked.clear();
    if (ok) {
        if (m_ready)
            m_ready(this, m_readyParam);
        return;
    }
    if (asked.isEmpty() || !m_failed)
        return;
    WebEnginePage* page = m_page;
    m_page->runJavaScript(kFailureProbe, QWebEngineScript::ApplicationWorld, [this, page, asked](const QVariant& probe) {
        // An empty answer comes when the page goes; nothing of the window is touched then.
        if (probe.isValid() && page == m_page && m_asked.isEmpty())
            tellFailure(probe, asked);
    });
}

void WkeWebWindow::tellFailure(const QVariant& probe, const QUrl& asked)
{
    const QVariantList facts = probe.toList();
    if (facts.size() != 4 || !m_failed)
        return;
    const bool certificate = m_page->takeRefusedCertificate();
    WkeLoadFailure failure = WkeLoadServerError;
    if (facts.at(0).toString() == QLatin1String("chrome-error:"))
        failure = certificate ? WkeLoadCertificate : failureOfErrorPage(facts.at(2).toBool(), facts.at(3).toString());
    else if (withoutFragment(QUrl(facts.at(1).toString())) != withoutFragment(asked))
        return; // the load was given up for another, and the earlier page stays
    VN_LOG_WARN(kTag, "a page did not load: {} ({})", causeForLog(failure), facts.at(3).toString());
    m_failed(this, m_failedParam, failure);
}

void WkeWebWindow::setTransparent(bool transparent)
{
    m_transparent = transparent && m_type == WkeTransparentWindow;
    if (m_type == WkeTransparentWindow)
        setAttribute(Qt::WA_TranslucentBackground, m_transparent);
    m_page->setBackgroundColor(m_transparent ? QColor(Qt::transparent) : QColor(Qt::white));
}

void WkeWebWindow::setStorageFolder(const QString& folder)
{
    QWebEngineProfile* profile = webengine::profileFor(folder);
    if (profile != m_page->profile())
        usePage(profile);
}

void WkeWebWindow::setRenderGone(WkeRenderGoneCallback callback, void* param)
{
    m_gone = callback;
    m_goneParam = param;
}

void WkeWebWindow::setDocumentReady(WkeDocumentReadyCallback callback, void* param)
{
    m_ready = callback;
    m_readyParam = param;
}

void WkeWebWindow::setLoadFailed(WkeLoadFailedCallback callback, void* param)
{
    m_failed = callback;
    m_failedParam = param;
}

void WkeWebWindow::setScope(WkeNavigationScope scope)
{
    m_scope = scope;
    m_page->setScope(scope);
}

QString WkeWebWindow::userAgent() const
{
    return m_userAgent.isEmpty() ? webengine::defaultUserAgent(m_page->profile()) : m_userAgent;
}

void WkeWebWindow::setUserAgent(const QString& userAgent)
{
    // The engine keeps one user agent per profile; every view of the program sets the same.
    m_userAgent = userAgent;
    m_page->profile()->setHttpUserAgent(userAgent);
}

void WkeWebWindow::bindObject(const QString& name, QObject* object)
{
    object->setParent(this);
    m_channel->registerObject(name, object);
}

void WkeWebWindow::loadPage(const QUrl& url)
{
    m_asked = url;
    // A refusal of an earlier load is not this one's cause.
    m_page->takeRefusedCertificate();
    load(url);
}

bool WkeWebWindow::runScript(const QString& script)
{
    if (!m_page->showsScopePage()) {
        VN_LOG_WARN(kTag, "a script of the program is not run: the page shown is not one of the view's own");
        return false;
    }
    m_page->runJavaScript(script);
    return true;
}

void WkeWebWindow::retire()
{
    m_ready = nullptr;
    m_gone = nullptr;
    m_failed = nullptr;
    hide();
    stop();
    m_page->setWebChannel(nullptr);
}
