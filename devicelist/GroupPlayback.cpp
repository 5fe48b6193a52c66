/*
 * Fits a group's devices to the live grid. freeWindowCount counts the selected window plus the
 * non-playing windows after it in the current split layout. play drops devices already playing and
 * trims the rest to that count before attaching them. tellNotStarted shows a failure tip that
 * deletes itself.
 */
#include "GroupPlayback.h"

#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "uikit/VnTip.h"

namespace {

constexpr int kTipMs = 3000;

VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

} // namespace

int GroupPlayback::freeWindowCount()
{
    const int mode = core().getSplitScreenMode();
    const int cells = qMin(mode * mode, int(VnCore::kGridCells));
    const int selected = core().getSelectedWindow();
    // Starts at one because the selected window always takes a device, whether it plays or not.
    int free = 1;
    for (int window = selected + 1; window < cells; ++window)
        free += IsLivePlaying(window) ? 0 : 1;
    return free;
}

int GroupPlayback::play(const std::vector<QString>& deviceIds)
{
    std::vector<QString> toStart;
    for (const QString& id : deviceIds) {
        if (!FindVideoLiveWindow(id, nullptr))
            toStart.push_back(id);
    }
    const int fit = freeWindowCount();
    // Example: five devices not yet playing and three windows leave two out, and toStart keeps the
    // first three in order.
    const int leftOut = qMax(0, int(toStart.size()) - fit);
    toStart.resize(toStart.size() - std::size_t(leftOut));
    core().AttachDeviceList(toStart);
    return leftOut;
}

void GroupPlayback::tellNotStarted(int count, QWidget* window)
{
    auto* tip = new VnTip(VnTip::Failure, tr("%1 device(s) not started: no free window").arg(count), kTipMs, window);
    tip->setObjectName(QStringLiteral("GroupPlaybackTip"));
    tip->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(tip, &QDialog::finished, tip, &QObject::deleteLater);
    tip->show();
}
