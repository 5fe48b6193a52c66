#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

class CellOverlayBar;
class PopupVideoFeature;
class QGridLayout;
class QStackedWidget;
class VideoAreaCore;
class WgtAlreadySave;
class WgtDownloadAlreadySave;
class WgtFullScreenHelper;
class WgtVideoItem;
template <typename T> class WgtPopup;

// The video area of the live page, in a container that can go full screen:
// page 0 is the live grid of sixteen cells, one per grid window of the media
// core, shown as the first n x n of them for split mode n or as one enlarged
// cell; page 1 is the playback cell with its timeline strip. The cells are made
// once and bound to their players at the area's first show, never again: a
// layout change only hides, shows and re-places them. The area also shows the
// saved-file toasts and the failure tips of the players' reports. GUI thread
// only.
class WgtVideoArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCells = 16;

    explicit WgtVideoArea(QWidget* parent = nullptr);
    ~WgtVideoArea() override;

    // 1 the playback page, anything else the live grid.
    void setVideoMode(int mode);
    // Installed on every cell at the first show; its events place the toasts.
    void setCellEventFilter(QObject* filter) { m_cellFilter = filter; }

    WgtVideoItem* cell(int index) const;
    WgtVideoItem* playbackCell() const { return m_pPlaybackWidget; }
    WgtFullScreenHelper* videoContainer() const { return m_wgtVideo; }
    // The bar laid over the playback cell, made by whoever builds the pages (the playback
    // page's timeline strip) as a child of playbackCell(); without one the cell has no bar.
    void setTimelineStrip(CellOverlayBar* strip);
    CellOverlayBar* timelineStrip() const { return m_strip; }
    WgtAlreadySave* saveToast() const { return m_saveToast; }
    WgtDownloadAlreadySave* downloadToast() const { return m_downloadToast; }
    WgtPopup<PopupVideoFeature>* featurePopup() const { return m_featurePopup; }
    // The enlarged cell or -1, and the (mode, zoom) the current layout was made for.
    int zoomIndex() const { return m_zoomIndex; }
    int layoutMode() const { return m_layoutMode; }
    int layoutZoom() const { return m_layoutZoom; }
    // What the area says of a call that ended without the user; cause: an application code.
    static QString talkEndedText(int cause);

public: // for tests
    // Before the first show: the core the area binds to and asks for the mode.
    void setCore(std::unique_ptr<VideoAreaCore> core);

public slots:
    // The grid (WgtVideoAreaGrid.cpp).
    void slotChangeSplitScreenMode(SPLIT_SCREEN_MODE aSplitScreenMode);
    void slotZoomVideo(int aVideoIndex);
    void slotDeviceAlreadyPlayInIndex(int index);
    void slotAllVideoMutedExpectTheOne(int iCurIndex = -1);
    void slotChangeSplitScreenVideoSound(bool aEnable);
    void slotShowVideoFeature(int aIndex);

    // The page (WgtVideoArea.cpp).
    void slotShowVideoFullScreen();
    void slot_changeToFullScreen(bool isFullScreen);
    void slotLogout();
    void slotScreenShotFinish(VnStatus aStatus, QString aPhotoPath);
    void slotOpenAlreadySaveFile(QString aFolderPath, QString aThumbnailPath);
    void slotOpenDownloadAlreadySaveFile(QString aFolderPath);
    void slotTalkStatusChange(VnBoolean aStart, VnStatus aStatus);
    // A call of any cell ended without the user: why, in the words of the error table.
    void slotTalkEnded(VnStatus aCause);
    void slotRecordStatusChange(bool aStart, VnStatus aStatus, QString aFilePath);
    // A recording of any cell ended at a failed write: the cause and the kept file are told.
    void slotRecordWriteFailed(VnStatus aCause, QString aKeptFile);
    // Failure tips of a recording download; no download reports to them yet.
    void slotDownloadVideoStatusChange(VnBoolean aStart, VnStatus aStatus);
    void slotDownloadVideoStatusChangeNew(VnBoolean aStart, VnStatus aStatus);
    void slotDownloadVideoError(VnStatus aStatus);
    void slotSetOsdVisibleAll(VnBoolean aVisible);
    void slotResetCalanderTime();
    void slotPlaybackAlreadyPlaying();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void initVideoItems();
    void initWidgets();
    void initConnections();
    void bindCells();
    void relayout(int zoom);
    void hideAllItems();
    void placeStripOnCell();
    bool pointerOverVideo() const;
    // On the playback page: the strip shows if its day allows it, and the cell's captions hide.
    void showStripOverVideo();
    void placeToasts(int bottomOffset);
    bool onPlaybackPage() const;

    std::unique_ptr<VideoAreaCore> m_core;
    std::vector<WgtVideoItem*> m_cells;
    int m_zoomIndex = 0;
    int m_layoutMode = 1;
    int m_layoutZoom = -1;
    bool m_bound = false;
    QObject* m_cellFilter = nullptr;

    WgtFullScreenHelper* m_wgtVideo = nullptr;
    QStackedWidget* m_stackedWidget = nullptr;
    QWidget* m_pPage0 = nullptr;
    QGridLayout* m_gridLayout2 = nullptr;
    WgtVideoItem* m_pPlaybackWidget = nullptr;
    CellOverlayBar* m_strip = nullptr;
    WgtAlreadySave* m_saveToast = nullptr;
    WgtDownloadAlreadySave* m_downloadToast = nullptr;
    WgtPopup<PopupVideoFeature>* m_featurePopup = nullptr;
};
