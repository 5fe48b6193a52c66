/*
 * Shows a notice box at most once per object. tell() sets the flag only when the window is
 * visible, so a call while the window is hidden leaves the notice for a later call.
 */
#include "PushUnavailableNotice.h"

#include "uikit/CommonUIProxy.h"

#include <QWidget>

PushUnavailableNotice::PushUnavailableNotice(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

void PushUnavailableNotice::tell()
{
    if (m_told || !m_window->isVisible())
        return;
    m_told = true;
    CommonUIProxy::showNoticeBox(1, title(), text(), m_window);
}

QString PushUnavailableNotice::title()
{
    return tr("Notice");
}

QString PushUnavailableNotice::text()
{
    return tr("Pushed alarms such as fire alarms cannot be received now: no private folder for the local "
              "connection to the push service could be found. The client keeps trying.");
}
