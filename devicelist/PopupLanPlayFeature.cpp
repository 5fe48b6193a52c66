/*
 * Builds the LAN-play menu: two entries in the standard popup frame, with the refresh entry
 * hidden. Two signals are wired, one to a warning box and one to closing the popup.
 */
#include "PopupLanPlayFeature.h"

#include "uikit/CommonUIProxy.h"

#include <QPushButton>

namespace {

constexpr int kTextMargin = 73;

} // namespace

PopupLanPlayFeature::PopupLanPlayFeature(QWidget* parent)
    : PopupMenu(QStringLiteral("PopupLanPlayFeature"), QMargins(0, 10, 0, 10), parent)
{
    setWindowTitle(QStringLiteral("PopupLanPlayFeature"));
    QPushButton* pollAll = addEntry(
        QStringLiteral("pBtn_PollAll"), QStringLiteral(":/Oravin/Assets/Image/HomeMenu/lx_ico_pull_all.png"));
    pollAll->setText(tr("轮巡全部"));
    QPushButton* refresh
        = addEntry(QStringLiteral("pBtn_RefreshList"), QStringLiteral(":/Oravin/Assets/Image/HomeMenu/ico_sx.png"));
    refresh->setText(tr("刷新列表"));
    endEntries();
    // The entry is hidden but still enabled, so measuredSize counts it: the frame is 10 + 2 × 30 =
    // 70 pixels high.
    refresh->hide();
    resize(measuredSize({ pollAll, refresh }, kTextMargin));

    connect(this, &PopupLanPlayFeature::signalNoVerifyDevice, this,
        [this] { CommonUIProxy::showMessageBox(1, tr("警告"), tr("没有已验证的设备"), window(), true); });
    connect(this, &PopupLanPlayFeature::signalClose, this, &PopupLanPlayFeature::closePopup);
}
