#pragma once

#include <QElapsedTimer>
#include <QWebEnginePage>

// A page that trusts what the program's other HTTPS clients trust: a
// certificate the engine refuses is accepted only when it leads to an
// authority of vn::TlsTrust and fits the host. Given a scope, its main frame
// stays on the scope's addresses. GUI thread only.
class WebEnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    // Whether an address is one of the pages' own.
    using Scope = bool (*)(const QUrl& url);

    WebEnginePage(QWebEngineProfile* profile, QObject* parent);

    // From now on the main frame goes only to addresses of the scope (and to
    // "about:blank" when the program loads it): a link the user clicks to
    // another https address opens in the user's browser, every other way
    // elsewhere (redirects, scripts, data: and file: addresses) is refused
    // and logged. Without a scope every address is allowed.
    void setScope(Scope scope);
    // True when the address shown is in the scope, or there is no scope.
    bool showsScopePage() const;
    // Whether a certificate was refused since the last call (a load that then
    // fails failed for it).
    bool takeRefusedCertificate();

protected:
    bool certificateError(const QWebEngineCertificateError& error) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // None; a link the user clicks for a new window goes to the browser as above.
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inScope(const QUrl& address) const;
    bool userJustActed() const;

    Scope m_scope = nullptr;
    bool m_refusedCertificate = false;
    // Since the user's last click or Enter key in the page's view.
    QElapsedTimer m_sinceUserInput;
};
