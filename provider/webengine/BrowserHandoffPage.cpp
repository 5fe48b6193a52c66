/*
 * A throwaway page made for a new-window request; its first main-frame navigation decides
 * everything. An https address outside the scope goes to the opener, or to the system handler when
 * none is set, on a later pass of the event loop; anything else is logged through the shared
 * throttle. Either way the page then deletes itself. The opener is a function-local static, so
 * setOpener changes it for every page.
 */
#include "BrowserHandoffPage.h"

#include "provider/logbase/LogBase.h"
#include "provider/logbase/LogThrottle.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {

constexpr const char* kTag = "VnUiCommon";

BrowserHandoffPage::Opener& opener()
{
    static BrowserHandoffPage::Opener opener;
    return opener;
}

void openWithSystem(const QUrl& url)
{
    if (!QDesktopServices::openUrl(url))
        VN_LOG_WARN(kTag, "the system could not open {}", BrowserHandoffPage::forLog(url));
}

} // namespace

BrowserHandoffPage::BrowserHandoffPage(QWebEngineProfile* profile, Scope scope, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_scope(scope)
{
}

void BrowserHandoffPage::handOff(const QUrl& url)
{
    VN_LOG_INFO(kTag, "a link to {} opens in the browser", forLog(url));
    // Queued on the application object, so the address opens only after the engine's current call
    // has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [url] {
            // A copy, so an opener that calls setOpener while running does not replace the
            // function it is executing in.
            const Opener open = opener();
            open ? open(url) : openWithSystem(url);
        },
        Qt::QueuedConnection);
}

void BrowserHandoffPage::setOpener(Opener next)
{
    opener() = std::move(next);
}

QString BrowserHandoffPage::forLog(const QUrl& url)
{
    if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    return url.scheme() + QLatin1Char(':');
}

LogThrottle& BrowserHandoffPage::refusals()
{
    static LogThrottle throttle(20, 1000);
    return throttle;
}

bool BrowserHandoffPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    // The platform's own addresses carry the login: they stay out of the browser.
    if (url.scheme() == QLatin1String("https") && !(m_scope && m_scope(url)))
        handOff(url);
    else
        VN_LOG_THROTTLED(refusals(), Base::LogLevel::Warn, kTag, "a new window for {} refused", forLog(url));
    // The page deletes itself after its first main-frame request, and returning false keeps it
    // from ever loading anything.
    deleteLater();
    return false;
}
