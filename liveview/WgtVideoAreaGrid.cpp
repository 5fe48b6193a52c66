// The grid rules of the video area: its cells, layout, zoom, the reaction to
// split-mode changes and to a device that already plays, and the sound rules.
#include "WgtVideoArea.h"

#include "PopupVideoFeature.h"
#include "VideoAreaCore.h"
#include "uikit/WgtFullScreenHelper.h"
#include "uikit/WgtPopup.h"
#include "videocell/WgtVideoItem.h"

#include <QCursor>
#include <QGridLayout>

namespace {

// Sixteen cells as a fixed 4 x 4 grid, matching kCells.
constexpr int kGridSide = 4;
// Split mode n shows n x n cells, so 4 is the largest mode.
constexpr int kMaxMode = 4;

bool validMode(int mode)
{
    return mode >= 1 && mode <= kMaxMode;
}

} // namespace

void WgtVideoArea::initVideoItems()
{
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            auto* item = new WgtVideoItem(m_pPage0, -1);
            // Index row * 4 + column: row 2, column 1 gives cell 9, the index its player window is
            // attached by.
            item->setIndex(row * kGridSide + column);
            connect(item, &WgtVideoItem::signalZoom, this, &WgtVideoArea::slotZoomVideo);
            connect(item, &WgtVideoItem::signalShowVideoFeature, this, &WgtVideoArea::slotShowVideoFeature);
            connect(item, &WgtVideoItem::signalChangeScreenSoundStauts, this,
                [this](int index) { slotAllVideoMutedExpectTheOne(index); });
            item->setActive(true);
            m_gridLayout2->addWidget(item, row, column);
            m_cells.push_back(item);
        }
    }
}

void WgtVideoArea::hideAllItems()
{
    for (WgtVideoItem* item : m_cells)
        item->setActive(false);
}

void WgtVideoArea::relayout(int zoom)
{
    const int n = m_core->splitScreenMode();
    // Nothing changes for a mode outside 1..4, or for the same mode and zoom as the last layout.
    if (!validMode(n) || (n == m_layoutMode && zoom == m_layoutZoom))
        return;
    m_layoutMode = n;
    m_layoutZoom = zoom;
    hideAllItems();
    if (zoom == -1) {
        for (int i = 0; i < n * n; ++i) {
            m_cells[i]->setActive(true);
            // Re-placed in an n-wide grid: with n = 3, cell 5 goes to row 1, column 2.
            m_gridLayout2->addWidget(m_cells[i], i / n, i % n);
        }
    } else if (WgtVideoItem* enlarged = cell(zoom)) {
        // Alone on a page without spacing, it fills the page from its old place.
        enlarged->setActive(true);
    }
    update();
}

void WgtVideoArea::slotZoomVideo(int aVideoIndex)
{
    // A toggle: when a cell is enlarged (m_zoomIndex >= 0) or -1 is asked, back to the grid;
    // otherwise the asked cell is enlarged.
    const int zoom = aVideoIndex == -1 || m_zoomIndex >= 0 ? -1 : aVideoIndex;
    relayout(zoom);
    m_zoomIndex = zoom;
}

void WgtVideoArea::slotChangeSplitScreenMode(SPLIT_SCREEN_MODE aSplitScreenMode)
{
    const int n = aSplitScreenMode;
    for (WgtVideoItem* item : m_cells)
        item->setOsdVisible(item->getIndex() < n * n);
    // The same mode keeps the enlarged cell; a new mode drops it and shows the grid.
    if (n == m_layoutMode) {
        relayout(m_zoomIndex);
        return;
    }
    relayout(-1);
    m_zoomIndex = -1;
}

void WgtVideoArea::slotDeviceAlreadyPlayInIndex(int index)
{
    if (!cell(index))
        return;
    const int mode = m_core->splitScreenMode();
    // Raises the mode until the cell is in view: index 5 in mode 2 gives mode 3, index 9 needs
    // mode 4; when the mode already fits and a cell is enlarged, slotZoomVideo goes back to the
    // grid.
    if (index >= 9 && mode < 4)
        m_core->setSplitScreenMode(4);
    else if (index >= 4 && mode < 3)
        m_core->setSplitScreenMode(3);
    else if (index >= 1 && mode < 2)
        m_core->setSplitScreenMode(2);
    else if (m_zoomIndex != -1)
        slotZoomVideo(index);
    cell(index)->showAlreadyPlayedTip();
}

void WgtVideoArea::slotAllVideoMutedExpectTheOne(int iCurIndex)
{
    const int mode = m_core->splitScreenMode();
    // Returns when the mode is outside 1..4 or mode and index equal the last layout's mode and
    // zoom; otherwise all cells but iCurIndex are muted, and -1 mutes them all.
    if (!validMode(mode) || (mode == m_layoutMode && iCurIndex == m_layoutZoom))
        return;
    for (WgtVideoItem* item : m_cells)
        item->setMute(item->getIndex() != iCurIndex);
}

void WgtVideoArea::slotChangeSplitScreenVideoSound(bool aEnable)
{
    for (WgtVideoItem* item : m_cells)
        item->setSoundEnabled(!aEnable && item->getIndex() == m_layoutZoom);
}

void WgtVideoArea::slotShowVideoFeature(int aIndex)
{
    PopupVideoFeature* menu = m_featurePopup->content();
    menu->setIndex(aIndex, 0);
    m_featurePopup->resizeToContent();
    menu->setFullScreen(m_wgtVideo->isFullScreen());
    // Resized to its content first, so it opens at the pointer with its final size.
    m_featurePopup->move(QCursor::pos());
    m_featurePopup->show();
}
