/*
 * Shows the offline tip over one window. The tip is made on the first show and kept for later
 * ones; a show while it is visible changes nothing, and a hide before any show does nothing.
 */
#include "NetworkTip.h"

#include "uikit/CommonUIProxy.h"
#include "uikit/VnTip.h"

namespace {

// How long each showing lasts in milliseconds, passed to the tip when it is made.
constexpr int kShownMs = 2000;

} // namespace

NetworkTip::NetworkTip(QWidget* window)
    : m_window(window)
{
}

NetworkTip::~NetworkTip() = default;

void NetworkTip::show()
{
    if (!m_tip) {
        m_tip = std::make_unique<VnTip>(
            VnTip::Failure, tr("System error, please check the network status of the computer"), kShownMs, m_window);
    }
    if (m_tip->isVisible())
        return;
    CommonUIProxy::moveToCenter(m_tip.get(), m_window);
    m_tip->show();
}

void NetworkTip::hide()
{
    if (m_tip)
        m_tip->hide();
}
