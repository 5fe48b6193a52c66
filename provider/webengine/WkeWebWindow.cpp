#include "WkeWebWindow.h"

#include "WebEnginePage.h"
#include "WebEngineProfiles.h"

#include "provider/logbase/LogBase.h"

#include <QPointer>
#include <QWebChannel>
#include <QWebEngineProfile>

namespace {

constexpr const char* kTag = "VnUiCommon";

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
    // Created hidden, also inside a parent that is shown later.
    hide();
    usePage(webengine::profileFor(QString()));
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok && m_ready)
            m_ready(this, m_readyParam);
    });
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
    setPage(m_page);
    if (!m_userAgent.isEmpty())
        profile->setHttpUserAgent(m_userAgent);
    delete previous;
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

void WkeWebWindow::retire()
{
    m_ready = nullptr;
    m_gone = nullptr;
    hide();
    stop();
    m_page->setWebChannel(nullptr);
}
