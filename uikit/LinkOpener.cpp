/*
 * Opens an address through the system handler or a replacement set for tests. On failure it logs a
 * masked address and shows a notice box with the address as selectable text.
 */
#include "LinkOpener.h"

#include "CommonUIProxy.h"
#include "VnMessageBox.h"

#include "cloud/LogMask.h"
#include "provider/logbase/LogBase.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>

namespace {

constexpr const char* kTag = "VnUiCommon";

// Holds the replacement handler; it stays empty until setSystemOpen installs one.
LinkOpener::SystemOpen& systemOpen()
{
    static LinkOpener::SystemOpen open;
    return open;
}

} // namespace

bool LinkOpener::open(const QUrl& url, QWidget* parent)
{
    const SystemOpen& replaced = systemOpen();
    // An empty replacement falls through to QDesktopServices, which is how an empty setSystemOpen
    // call restores the system path.
    if (replaced ? replaced(url) : QDesktopServices::openUrl(url))
        return true;
    VN_LOG_WARN(kTag, "the system could not open {}; the user is shown the address",
        LogMask::maskedText(url.toString(QUrl::RemoveUserInfo)));
    openFailureNotice(url, parent);
    return false;
}

void LinkOpener::setSystemOpen(SystemOpen open)
{
    systemOpen() = std::move(open);
}

QDialog* LinkOpener::openFailureNotice(const QUrl& url, QWidget* parent)
{
    QDialog* notice
        = CommonUIProxy::openNoticeBox(MsgWarning, tr("Tip"), failureText(url), parent ? parent->window() : nullptr);
    // The address is there to be copied.
    if (auto* text = notice->findChild<QLabel*>(QStringLiteral("lab_Desc")))
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return notice;
}

QString LinkOpener::failureText(const QUrl& url)
{
    // User name and password are stripped from the shown address, as they are from the log.
    return tr("The link could not be opened: the system has no program for it. Copy the address and open it in a "
              "browser:")
        + QLatin1Char('\n') + url.toString(QUrl::RemoveUserInfo);
}
