/*
 * A page that keeps its main frame on the scope's addresses and accepts a certificate the engine
 * refused when vn::TlsTrust verifies the chain for the host, recording each refusal for
 * takeRefusedCertificate. A left click or Return, Enter or Space in its view, seen through an
 * application-wide event filter, counts as the user's permission for one second. Within that time
 * one clicked https link or one new window may go to the user's browser. Each hand-off invalidates
 * the timer, so one action opens at most one address.
 */
#include "WebEnginePage.h"

#include "BrowserHandoffPage.h"

#include "provider/logbase/LogBase.h"
#include "provider/logbase/LogThrottle.h"
#include "provider/tls/TlsTrust.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineCertificateError>
#include <QWidget>

#include <utility>

namespace {

constexpr const char* kTag = "VnUiCommon";
// A navigation this soon after the user's click or key in the view is the user's.
constexpr qint64 kUserActionMs = 1000;

// Only a left-button release or a Return, Enter or Space press counts; right clicks, other keys
// and all other events do not.
bool isUserAction(const QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

WebEnginePage::WebEnginePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

void WebEnginePage::setScope(Scope scope)
{
    // Installed on the whole application when a scope is first set, so input to the view's child
    // widgets reaches eventFilter too.
    if (!m_scope && scope)
        QCoreApplication::instance()->installEventFilter(this);
    m_scope = scope;
}

bool WebEnginePage::inScope(const QUrl& address) const
{
    return !m_scope || m_scope(address);
}

bool WebEnginePage::showsScopePage() const
{
    return inScope(url());
}

bool WebEnginePage::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserAction(event)) {
        QWidget* shown = view();
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only input aimed at the view or a widget inside it starts the timer; a click in another
        // window does not.
        if (shown && widget && (widget == shown || shown->isAncestorOf(widget)))
            m_sinceUserInput.start();
    }
    return QWebEnginePage::eventFilter(watched, event);
}

bool WebEnginePage::userJustActed() const
{
    // Invalid before the first action and after each hand-off. Example: a click at 0 ms allows a
    // request at 900 ms but not one at 1000 ms.
    return m_sinceUserInput.isValid() && m_sinceUserInput.elapsed() < kUserActionMs;
}

bool WebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Subframes are never restricted, and neither is the main frame without a scope.
    if (!isMainFrame || inScope(url))
        return true;
    if (type == NavigationTypeTyped && url == QUrl(QStringLiteral("about:blank")))
        return true;
    if (type == NavigationTypeLinkClicked && url.scheme() == QLatin1String("https") && userJustActed()) {
        // Spent here, so one click cannot hand off a second link.
        m_sinceUserInput.invalidate();
        BrowserHandoffPage::handOff(url);
        return false;
    }
    VN_LOG_THROTTLED(BrowserHandoffPage::refusals(), Base::LogLevel::Warn, kTag,
        "the page may not go to {} (navigation type {}): refused", BrowserHandoffPage::forLog(url),
        static_cast<int>(type));
    return false;
}

QWebEnginePage* WebEnginePage::createWindow(WebWindowType)
{
    // Only a click of the user may open anything, and only in the browser.
    if (!m_scope || !userJustActed()) {
        VN_LOG_THROTTLED(BrowserHandoffPage::refusals(), Base::LogLevel::Warn, kTag, "a new window the page asked for refused");
        return nullptr;
    }
    m_sinceUserInput.invalidate();
    // The new page gets the same scope and this page as parent; it then decides on its one request
    // and deletes itself.
    return new BrowserHandoffPage(profile(), m_scope, this);
}

bool WebEnginePage::certificateError(const QWebEngineCertificateError& error)
{
    const QString host = error.url().host();
    // Only overridable errors can be accepted, and only when the chain verifies for the host;
    // returning true loads the page anyway.
    if (error.isOverridable() && vn::TlsTrust::verifyChain(error.certificateChain(), host))
        return true;
    VN_LOG_WARN(kTag, "page of {} refused: {}", host, error.errorDescription());
    // Stays set until takeRefusedCertificate reads and clears it.
    m_refusedCertificate = true;
    return false;
}

bool WebEnginePage::takeRefusedCertificate()
{
    return std::exchange(m_refusedCertificate, false);
}

void WebEnginePage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID)
{
    // Pages may print what they were given (tokens among it); only errors, at debug level.
    if (level == ErrorMessageLevel)
        VN_LOG_DEBUG(kTag, "script error {}:{}", QUrl(sourceID).path(), lineNumber);
    Q_UNUSED(message);
}
