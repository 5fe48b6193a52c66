#pragma once

#include <QWebEnginePage>

#include <functional>

class LogThrottle;

// The page a link the user clicked asks for in a new window: it shows
// nothing, hands an https address off the scope's to the user's browser,
// refuses any other, and goes. GUI thread only.
class BrowserHandoffPage : public QWebEnginePage {
    Q_OBJECT
public:
    using Scope = bool (*)(const QUrl& url);
    using Opener = std::function<void(const QUrl& url)>;

    BrowserHandoffPage(QWebEngineProfile* profile, Scope scope, QObject* parent);

    // Opens the address in the user's browser, after the engine's current call.
    static void handOff(const QUrl& url);
    // Who opens a handed-off address and tells the user when the system
    // cannot; an empty one opens it with the system's handler and logs a failure.
    static void setOpener(Opener opener);
    // The address for a log line: no query (pages carry tokens there), no data.
    static QString forLog(const QUrl& url);
    // Pages can ask for refusals without end: their log lines share this throttle.
    static LogThrottle& refusals();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    Scope m_scope;
};
