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

// What a failed load left in the frame: the engine's own error page (and
// whether it tells an HTTP status), or a document of the server.
const QString kFailureProbe = QStringLiteral(
    "[location.protocol, location.href, /HTTP ERROR \\d{3}/.test(document.body ? document.body.innerText : '')]");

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
    if (facts.size() != 3 || !m_failed)
        return;
    WkeLoadFailure failure = WkeLoadServerError;
    if (facts.at(0).toString() == QLatin1String("chrome-error:"))
        failure = facts.at(2).toBool() ? WkeLoadServerError : WkeLoadUnreachable;
    else if (withoutFragment(QUrl(facts.at(1).toString())) != withoutFragment(asked))
        return; // the load was given up for another, and the earlier page stays
    VN_LOG_WARN(kTag, "a page did not load: {}",
        failure == WkeLoadServerError ? "the server answered with an error" : "the server could not be reached");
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
