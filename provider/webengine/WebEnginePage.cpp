#include "WebEnginePage.h"

#include "provider/logbase/LogBase.h"
#include "provider/tls/TlsTrust.h"

#include <QWebEngineCertificateError>

namespace {

constexpr const char* kTag = "VnUiCommon";

} // namespace

WebEnginePage::WebEnginePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

bool WebEnginePage::certificateError(const QWebEngineCertificateError& error)
{
    const QString host = error.url().host();
    if (error.isOverridable() && vn::TlsTrust::verifyChain(error.certificateChain(), host))
        return true;
    VN_LOG_WARN(kTag, "page of {} refused: {}", host, error.errorDescription());
    return false;
}

void WebEnginePage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID)
{
    // Pages may print what they were given (tokens among it); only errors, at debug level.
    if (level == ErrorMessageLevel)
        VN_LOG_DEBUG(kTag, "script error {}:{}", QUrl(sourceID).path(), lineNumber);
    Q_UNUSED(message);
}
