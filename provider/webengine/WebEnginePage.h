#pragma once

#include <QWebEnginePage>

// A page that trusts what the program's other HTTPS clients trust: a
// certificate the engine refuses is accepted only when it leads to an
// authority of vn::TlsTrust and fits the host. GUI thread only.
class WebEnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    WebEnginePage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool certificateError(const QWebEngineCertificateError& error) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID) override;
};
