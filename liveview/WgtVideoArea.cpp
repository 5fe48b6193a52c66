/*
 * Builds the video area's widgets and runs its page side: switching between the live grid page and
 * the playback page, placing the playback cell's timeline strip and the two toasts, and turning
 * player reports from the signal hub into tips or toasts. The constructor only builds widgets; the
 * cells are bound to the core's players at the first Show the area's event filter sees. The
 * pointer's path over the container, seen through that filter, decides when the strip shows and
 * when the playback captions come back. Full-screen changes re-place the strip and toasts against
 * the screen's size instead of the cell's.
 */
#include "WgtVideoArea.h"

#include "PopupVideoFeature.h"
#include "VideoAreaCore.h"
#include "WgtAlreadySave.h"
#include "WgtDownloadAlreadySave.h"
#include "WriteFailureTexts.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/GlobalObj.h"
#include "uikit/WgtFullScreenHelper.h"
#include "uikit/WgtPopup.h"
#include "videocell/CellOverlayBar.h"
#include "videocell/WgtVideoItem.h"

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QScreen>
#include <QStackedWidget>

namespace {

// Both the stack index of the playback page and the home-menu id that means playback;
// onPlaybackPage and setVideoMode compare against it.
constexpr int kPlaybackPage = 1;
constexpr int kToastOffset = 16;
// Bottom gap of the toasts after the container went full screen, used in place of the normal 16
// px.
constexpr int kFullScreenToastOffset = 120;

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// No spacing and no margins, so the cells touch each other and fill their owner.
QGridLayout* bareGrid(QWidget* owner, const char* name)
{
    auto* grid = new QGridLayout(owner);
    grid->setObjectName(QLatin1String(name));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

} // namespace

// The order matters: initVideoItems puts cells into the page 0 grid that buildForm makes, and
// initConnections uses the toasts and popup that initWidgets makes.
WgtVideoArea::WgtVideoArea(QWidget* parent)
    : QWidget(parent)
    , m_core(VideoAreaCore::processCore())
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    buildForm();
    initVideoItems();
    initWidgets();
    initConnections();
}

WgtVideoArea::~WgtVideoArea() = default;

// Only useful before the first show: bindCells attaches every window to whatever core is held
// then, and does so once.
void WgtVideoArea::setCore(std::unique_ptr<VideoAreaCore> core)
{
    m_core = std::move(core);
}

void WgtVideoArea::buildForm()
{
    setObjectName(QStringLiteral("WgtVideoArea"));
    setWindowTitle(QStringLiteral("WgtVideoArea"));
    resize(657, 444);
    setMouseTracking(true);
    QGridLayout* outer = bareGrid(this, "gridLayout");

    m_wgtVideo = new WgtFullScreenHelper(this);
    m_wgtVideo->setObjectName(QStringLiteral("wgt_Video"));
    m_wgtVideo->setMouseTracking(true);
    m_wgtVideo->setLayoutDirection(Qt::LeftToRight);
    outer->addWidget(m_wgtVideo, 0, 0);
    QGridLayout* videoLayout = bareGrid(m_wgtVideo, "gdLay_Video");

    m_stackedWidget = new QStackedWidget(m_wgtVideo);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    videoLayout->addWidget(m_stackedWidget, 1, 0);
    m_pPage0 = new QWidget(m_stackedWidget);
    m_pPage0->setObjectName(QStringLiteral("m_pPage0"));
    m_gridLayout2 = bareGrid(m_pPage0, "gridLayout_2");
    m_stackedWidget->addWidget(m_pPage0);

    auto* page1 = new QWidget(m_stackedWidget);
    page1->setObjectName(QStringLiteral("m_pPage1"));
    QGridLayout* playbackLayout = bareGrid(page1, "gridLayout_3");
    m_pPlaybackWidget = new WgtVideoItem(page1, -1);
    m_pPlaybackWidget->setObjectName(QStringLiteral("m_pPlaybackWidget"));
    playbackLayout->addWidget(m_pPlaybackWidget, 0, 0);
    // Page 1 holds only the playback cell, stretched over the whole page by its grid.
    m_stackedWidget->addWidget(page1);
    // The playback page until the first show binds the cells.
    m_stackedWidget->setCurrentIndex(kPlaybackPage);

    setStyleSheet(
        QStringLiteral("QWidget#WgtVideoArea,WgtFullScreenHelper#wgt_Video,QStackedWidget#stackedWidget{border:none;"
                       "background-color:rgb(255,255,255);border-top-right-radius:15px;}"));
}

void WgtVideoArea::initWidgets()
{
    setFocusPolicy(Qt::ClickFocus);
    // Children of the container, so they stay over the video when the container goes full screen.
    m_saveToast = new WgtAlreadySave(m_wgtVideo);
    m_saveToast->hide();
    m_downloadToast = new WgtDownloadAlreadySave(m_wgtVideo);
    m_downloadToast->hide();
    // Moves over any part of the video reach the container as hover moves.
    m_wgtVideo->setAttribute(Qt::WA_Hover);
    m_wgtVideo->installEventFilter(this);
    m_pPage0->installEventFilter(this);
    // The area watches itself too: its own Resize and first Show are handled in eventFilter.
    installEventFilter(this);
    m_featurePopup = new WgtPopup<PopupVideoFeature>(this, 5);
}

void WgtVideoArea::setTimelineStrip(CellOverlayBar* strip)
{
    m_strip = strip;
    // The strip stays hidden until the pointer comes over the video on the playback page.
    m_strip->barWidget()->hide();
    // A pointer that rested on the video since before the day was known never enters it again.
    m_strip->setShowAllowedHandler([this] {
        if (pointerOverVideo())
            showStripOverVideo();
    });
}

void WgtVideoArea::initConnections()
{
    CSignalCtrlMsg& h = hub();
    connect(&h, &CSignalCtrlMsg::signalSplitScreenModeChange, this, &WgtVideoArea::slotChangeSplitScreenMode);
    connect(&h, &CSignalCtrlMsg::signalScreenShotFinish, this, &WgtVideoArea::slotScreenShotFinish);
    connect(&h, &CSignalCtrlMsg::signalRecordStatusChange, this, &WgtVideoArea::slotRecordStatusChange);
    connect(&h, &CSignalCtrlMsg::signalRecordWriteFailed, this, &WgtVideoArea::slotRecordWriteFailed);
    connect(&h, &CSignalCtrlMsg::signalTalkStatusChange, this, &WgtVideoArea::slotTalkStatusChange);
    connect(&h, &CSignalCtrlMsg::signalTalkEnded, this, &WgtVideoArea::slotTalkEnded);
    connect(&h, &CSignalCtrlMsg::signalDeviceAlreadyPlayInIndex, this, &WgtVideoArea::slotDeviceAlreadyPlayInIndex);
    connect(&h, &CSignalCtrlMsg::signalPlaybackAlreadyPlaying, this, &WgtVideoArea::slotPlaybackAlreadyPlaying);
    connect(
        &h, &CSignalCtrlMsg::signalChangeSplitScreenVideoSound, this, &WgtVideoArea::slotChangeSplitScreenVideoSound);
    // Keeps the save toast above the video when the hub announces a device name.
    connect(&h, &CSignalCtrlMsg::signalShowDeviceName, m_saveToast, &QWidget::raise);
    connect(&h, &CSignalCtrlMsg::signalLogout, this, &WgtVideoArea::slotLogout);
    connect(&h, &CSignalCtrlMsg::signalUIHasDeviceRecord, this,
        [this] { CommonUIProxy::showFailTip(tr("There is still a device in record status"), this); });
    connect(&h, &CSignalCtrlMsg::signalUIOpenAlreadySaveFile, this, &WgtVideoArea::slotOpenAlreadySaveFile);
    connect(
        &h, &CSignalCtrlMsg::signalUIOpenDownloadAlreadySaveFile, this, &WgtVideoArea::slotOpenDownloadAlreadySaveFile);
    connect(&h, &CSignalCtrlMsg::signalSetOsdVisible, this, &WgtVideoArea::slotSetOsdVisibleAll);
    PopupVideoFeature* menu = m_featurePopup->content();
    // One menu entry toggles: leave full screen if in it, otherwise enter it.
    connect(menu, &PopupVideoFeature::signalFullScreen, this, [this] {
        if (m_wgtVideo->isFullScreen())
            m_wgtVideo->exitFullScreen();
        else
            slotShowVideoFullScreen();
    });
    connect(menu, &PopupVideoFeature::signalShowNormalScreen, m_wgtVideo, &WgtFullScreenHelper::exitFullScreen);
    connect(m_wgtVideo, &WgtFullScreenHelper::signal_changeToFullScreen, this, &WgtVideoArea::slot_changeToFullScreen);
    // Each move the hub reports puts the toasts back at the normal bottom gap.
    connect(&h, &CSignalCtrlMsg::signal_move_event, this, [this] { placeToasts(kToastOffset); });
}

WgtVideoItem* WgtVideoArea::cell(int index) const
{
    // Bounds-checked: any index outside 0..15, such as -1 or 16, gives nullptr, which callers test
    // before use.
    return index >= 0 && index < kCells ? m_cells[index] : nullptr;
}

bool WgtVideoArea::onPlaybackPage() const
{
    return Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId == kPlaybackPage;
}

void WgtVideoArea::setVideoMode(int mode)
{
    // Any mode but 1 shows the live grid and takes the strip away.
    if (mode != kPlaybackPage) {
        m_stackedWidget->setCurrentIndex(0);
        if (m_strip)
            m_strip->barWidget()->hide();
        return;
    }
    m_stackedWidget->setCurrentIndex(kPlaybackPage);
    m_pPlaybackWidget->setActive(true);
    // The live cells' captions are hidden while playback is shown.
    for (WgtVideoItem* item : m_cells)
        item->setOsdVisible(false);
    if (!m_strip)
        return;
    // The strip starts on today's date at local time and stays disallowed until its day is known,
    // which later calls the handler set in setTimelineStrip.
    m_strip->resetCalendarDate();
    m_strip->SetCurrentTimeToLocal();
    m_strip->setShowEnabled(false);
    placeStripOnCell();
    m_strip->barWidget()->hide();
}

bool WgtVideoArea::pointerOverVideo() const
{
    // Reads the global cursor, so it also works outside a mouse event, as in the strip's handler.
    return m_wgtVideo->isVisible() && m_wgtVideo->rect().contains(m_wgtVideo->mapFromGlobal(QCursor::pos()));
}

void WgtVideoArea::showStripOverVideo()
{
    // The strip and the caption change belong to the playback page only.
    if (!onPlaybackPage())
        return;
    placeStripOnCell();
    if (m_strip)
        m_strip->showIfEnabled();
    m_pPlaybackWidget->setOsdVisible(false);
}

void WgtVideoArea::placeStripOnCell()
{
    if (!m_strip)
        return;
    const int height = m_strip->barHeight();
    // In the playback cell's coordinates: a 640x360 cell with a 40 px bar gives the rectangle (0,
    // 320, 640, 40), the bottom edge.
    m_strip->barWidget()->setGeometry(0, m_pPlaybackWidget->height() - height, m_pPlaybackWidget->width(), height);
}

bool WgtVideoArea::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_wgtVideo) {
        if (type == QEvent::Enter) {
            // Entering the container tries to show the strip; the call itself returns off the
            // playback page.
            showStripOverVideo();
        } else if (type == QEvent::HoverMove) {
            // The strip may have been hidden, or not yet allowed, when the pointer came in.
            if (m_strip && m_strip->barWidget()->isHidden())
                showStripOverVideo();
        } else if (type == QEvent::Leave && onPlaybackPage()) {
            // Leaving the video on the playback page hides the strip and gives the captions back,
            // but only while the playback window plays.
            if (m_strip)
                m_strip->barWidget()->hide();
            if (GetVideoLiveInfo(VnCore::kPlaybackWindow)->playStatus == PLAY_STATUS_PLAYING)
                m_pPlaybackWidget->setOsdVisible(true);
        } else if (type == QEvent::Resize) {
            // A container resize keeps the toasts at the normal bottom gap.
            placeToasts(kToastOffset);
        }
    } else if (watched == this) {
        // An area resize puts the strip back along the bottom of the resized cell.
        if (type == QEvent::Resize)
            placeStripOnCell();
        else if (type == QEvent::Show && !m_bound)
            bindCells();
    }
    // Never consumes an event: every watched event continues to its target.
    return QWidget::eventFilter(watched, event);
}

void WgtVideoArea::bindCells()
{
    // Each grid cell's windows are attached by its own index, 0..15, and it gets the core's
    // managers for that index.
    for (WgtVideoItem* item : m_cells) {
        const int i = item->getIndex();
        if (m_cellFilter)
            item->installFilter(m_cellFilter);
        m_core->attachWindow(i, item->videoWinId());
        m_core->attachZrWindow(i, item->zrVideoWinId());
        item->bindVideoMgr(m_core->videoManager(i), m_core->zrVideoManager(i));
    }
    if (m_cellFilter)
        m_pPlaybackWidget->installFilter(m_cellFilter);
    m_pPlaybackWidget->bindVideoMgr(m_core->playbackVideoManager(), m_core->playbackZrVideoManager());
    m_core->attachPlaybackWindow(m_pPlaybackWidget->videoWinId());
    m_core->attachPlaybackZrWindow(m_pPlaybackWidget->zrVideoWinId());
    // Set before relayout so a later Show does not bind again.
    m_bound = true;
    m_stackedWidget->setCurrentIndex(0);
    // With m_zoomIndex starting at 0, this first layout shows cell 0 alone, as the enlarged cell.
    relayout(0);
}

void WgtVideoArea::slotShowVideoFullScreen()
{
    m_wgtVideo->switchFullScreen();
    // Re-lays with the current zoom; relayout itself returns when mode and zoom are those of the
    // last layout.
    relayout(m_zoomIndex);
}

void WgtVideoArea::slot_changeToFullScreen(bool isFullScreen)
{
    // Back from full screen the strip returns to the playback cell's bottom.
    if (!isFullScreen) {
        placeStripOnCell();
        return;
    }
    // The screen the container went full screen on, which need not be the primary one.
    QScreen* screen = m_wgtVideo->screen();
    // With a 1920x1080 screen and a 40 px bar, the strip takes (0, 1040, 1920, 40).
    const QSize size = screen ? screen->geometry().size() : m_wgtVideo->size();
    if (m_strip)
        m_strip->barWidget()->setGeometry(0, size.height() - m_strip->barHeight(), size.width(), m_strip->barHeight());
    placeToasts(kFullScreenToastOffset);
}

void WgtVideoArea::placeToasts(int bottomOffset)
{
    const int containerHeight = m_wgtVideo->height();
    // Both toasts share one spot: x 16, y = height - offset - toast height; for a 444 px
    // container, offset 16 and a 60 px toast, y is 368.
    const QPoint save(kToastOffset, containerHeight - bottomOffset - m_saveToast->height());
    // The save toast is a window of its own, placed on the screen over the container.
    m_saveToast->move(m_saveToast->isWindow() ? m_wgtVideo->mapToGlobal(save) : save);
    m_downloadToast->move(kToastOffset, containerHeight - bottomOffset - m_downloadToast->height());
}

void WgtVideoArea::slotLogout()
{
    m_saveToast->hide();
    m_downloadToast->hide();
}

void WgtVideoArea::slotScreenShotFinish(VnStatus aStatus, QString aPhotoPath)
{
    // A non-zero status is a failure whose text comes from the snapshot failure table; no toast
    // then.
    if (aStatus != 0) {
        CommonUIProxy::showFailTip(WriteFailureTexts::snapshotFailed(aStatus), this);
        return;
    }
    m_saveToast->SetPicImage(aPhotoPath);
    m_saveToast->SetPic(aPhotoPath);
    m_saveToast->ShowToast();
}

void WgtVideoArea::slotOpenAlreadySaveFile(QString aFolderPath, QString aThumbnailPath)
{
    // The toasts share a spot, so the other is hidden before this one shows.
    m_downloadToast->hide();
    m_saveToast->raise();
    m_saveToast->SetPic(aFolderPath);
    m_saveToast->SetPicImage(aThumbnailPath);
    m_saveToast->ShowToast();
}

void WgtVideoArea::slotOpenDownloadAlreadySaveFile(QString aFolderPath)
{
    m_saveToast->hide();
    m_downloadToast->raise();
    m_downloadToast->SetFilePath(aFolderPath);
    m_downloadToast->ShowToast();
}

void WgtVideoArea::slotTalkStatusChange(VnBoolean aStart, VnStatus aStatus)
{
    // Status 0 is success and shows nothing; a failed stop gets one tip, a failed start a tip
    // naming the missing microphone when that is the cause.
    if (aStatus == 0)
        return;
    if (aStart == 0)
        CommonUIProxy::showFailTip(tr("Stop talk fail"), this);
    else if (aStatus == PLAY_APP_CODE_NO_MICROPHONE)
        CommonUIProxy::showFailTip(tr("No microphone"), this);
    else
        CommonUIProxy::showFailTip(tr("Start talk fail"), this);
}

QString WgtVideoArea::talkEndedText(int cause)
{
    // The error table has no row for a microphone.
    const QString why = cause == PLAY_APP_CODE_NO_MICROPHONE ? tr("The microphone stopped giving sound")
                                                             : GlobalObj::instance().GetErrorText(cause);
    return tr("The talk has ended: %1").arg(why);
}

void WgtVideoArea::slotTalkEnded(VnStatus aCause)
{
    CommonUIProxy::showFailTip(talkEndedText(aCause), this);
}

void WgtVideoArea::slotRecordStatusChange(bool aStart, VnStatus aStatus, QString)
{
    // Zero is success; a failed start takes its text from the recording failure table.
    if (aStatus != 0)
        CommonUIProxy::showFailTip(
            aStart ? WriteFailureTexts::recordingNotStarted(aStatus) : tr("Stop record fail"), this);
}

void WgtVideoArea::slotRecordWriteFailed(VnStatus aCause, QString aKeptFile)
{
    // The text carries both the cause and the kept file's name, built by the failure table.
    CommonUIProxy::showLastingFailTip(WriteFailureTexts::recordingEnded(aCause, aKeptFile), this);
}

void WgtVideoArea::slotDownloadVideoStatusChange(VnBoolean aStart, VnStatus aStatus)
{
    if (aStatus != 0)
        CommonUIProxy::showFailTip(aStart ? tr("Start download fail") : tr("Stop download fail"), this);
}

void WgtVideoArea::slotDownloadVideoStatusChangeNew(VnBoolean aStart, VnStatus aStatus)
{
    // Same tips as the older slot.
    slotDownloadVideoStatusChange(aStart, aStatus);
}

void WgtVideoArea::slotDownloadVideoError(VnStatus aStatus)
{
    if (aStatus != 0)
        CommonUIProxy::showFailTip(tr("Download failed, please check the networking status of your computer."), this);
}

void WgtVideoArea::slotSetOsdVisibleAll(VnBoolean aVisible)
{
    // Applied to all sixteen cells, hidden ones included, and to the playback cell.
    for (WgtVideoItem* item : m_cells)
        item->setOsdVisible(aVisible != 0);
    m_pPlaybackWidget->setOsdVisible(aVisible != 0);
}

void WgtVideoArea::slotResetCalanderTime()
{
    // Without a strip there is no date to reset.
    if (m_strip)
        m_strip->resetCalendarDate();
}

void WgtVideoArea::slotPlaybackAlreadyPlaying()
{
    m_pPlaybackWidget->showAlreadyPlayedTip();
}
