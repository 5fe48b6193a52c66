/*
 * Shows a web page in a frameless dialog and closes the dialog when the JS bridge reports a close
 * request whose view is this dialog's own web view. LoadUrl keeps the page type, and every close
 * emits it through signalFinish. Each resize and move is passed to the browser's placeWindow after
 * the base handler.
 */
#include "WgtRequestAuth.h"

#include "provider/jsbridge/VnJsBridge.h"
#include "provider/logbase/LogBase.h"
#include "uikit/MgrMiniBlink.h"

#include <QCloseEvent>

namespace {

constexpr const char* kTag = "VnUiCommon";

} // namespace

WgtRequestAuth::WgtRequestAuth(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_browser(new MgrMiniBlink(this, MgrMiniBlink::ChildWindow))
{
    setObjectName(QStringLiteral("WgtRequestAuth"));
    setWindowTitle(QStringLiteral("Form"));
    resize(101, 90);
    // Only this dialog's own page may close it, not any page of the client.
    connect(&Base::CSingleton<VnJsBridge>::Instance(), &VnJsBridge::signalCloseWidget, this, [this](void* view) {
        // A null view never matches, even while the browser has no web view yet.
        if (view && view == static_cast<void*>(m_browser->webView()))
            close();
    });
}

void WgtRequestAuth::LoadUrl(const char* url, int nType)
{
    m_type = nType;
    // A null url loads an empty address.
    const QString address = QString::fromUtf8(url ? url : "");
    // The query is dropped before logging, so only the rest of the address reaches the log.
    VN_LOG_INFO(kTag, "#AuthLoadUrl#{}", QUrl(address).toString(QUrl::RemoveQuery));
    m_browser->LoadUrl(address);
}

void WgtRequestAuth::closeEvent(QCloseEvent* event)
{
    // Emitted on every close, with -1 when LoadUrl never ran.
    emit signalFinish(m_type);
    QDialog::closeEvent(event);
}

void WgtRequestAuth::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_browser->placeWindow();
}

void WgtRequestAuth::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    m_browser->placeWindow();
}
