/*
 * Builds one video cell: a stacked widget holding an idle page, two WgtVideoPlay surfaces (one for
 * the SDK player and one for the ZR player), an error page and a waiting page. Recording and call
 * badges and a tip are added when first needed. Player signals bound in bindVideoMgr drive
 * slotPlayStatusChange, which picks the page through showPage. The cell filters its own events to
 * handle selection, zoom, painting of the selection frame and ZR pixmap, resizes, and show and
 * hide. m_bHidden, the current page and the split-screen mode together decide whether captions
 * appear.
 */
#include "WgtVideoItem.h"

#include "VideoItemInterface.h"
#include "WgtVideoBuffering.h"
#include "WgtVideoError.h"
#include "WgtVideoInRecording.h"
#include "WgtVideoInTalk.h"
#include "WgtVideoPlay.h"
#include "WgtVideoWaiting.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"
#include "provider/logbase/LogBase.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/GlobalObj.h"
#include "uikit/VnTip.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kTag = "VnUiCommon";
// Camera factory kinds that choose between the SDK surface and the ZR surface in
// slotPlayStatusChange and hangUp; any other kind changes neither.
constexpr int kFactorySdk = 0;
constexpr int kFactorySecondPlatform = 3;
// A cell built with this index takes the short error path in slotPlayStatusChange: it never asks
// for a retry, and an offline error leaves the page as it was.
constexpr int kEventListCell = -2;
// Error codes passed to errorText. The service error's message also gets the code itself appended.
constexpr int kCodeFinished = 514;
constexpr int kCodeOffline = 521;
constexpr int kCodeService = 537;
constexpr int kTipMs = 1500;

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

// One page of the stack: a container whose grid layout the page's widget fills.
QWidget* addPage(QStackedWidget* stack, const char* layoutName)
{
    // The page is parented to the stack and added to it, so its index equals the number of pages
    // added before it.
    auto* page = new QWidget(stack);
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QLatin1String(layoutName));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(page);
    return page;
}

// The content is made a child of the page and put into the page's grid, so it fills the whole
// page.
template <typename Content> Content* fillPage(QWidget* page, const char* objectName)
{
    auto* content = new Content(page);
    content->setObjectName(QLatin1String(objectName));
    page->layout()->addWidget(content);
    return content;
}

} // namespace

WgtVideoItem::WgtVideoItem(QWidget* parent, int index)
    : QWidget(parent)
    , m_nIndex(index)
{
    // Runs first, because the lines below use the play surfaces it creates.
    buildForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    m_pWgtVideoPlay->setMouseTracking(true);
    m_pWgtZRVideoPlay->setMouseTracking(true);
    // The cell filters its own events in eventFilter instead of overriding the event handlers.
    installEventFilter(this);
    // Negative indexes such as kEventListCell get no margin, and paintSelection draws nothing for
    // them.
    if (index >= 0)
        setContentsMargins(2, 2, 2, 2);
    // Input over the video belongs to the cell.
    m_pWgtVideoPlay->setEnabled(false);
    m_pWgtZRVideoPlay->setEnabled(false);
    // The floating buffering pages are windows: they stay enabled, so that clicks on them reach the cell.
    m_pWgtVideoPlay->buffering()->setEnabled(true);
    m_pWgtZRVideoPlay->buffering()->setEnabled(true);
    // Hides both buffering windows and replaces the ZR page that buildForm made current with the
    // idle page.
    showPage(IdlePage, QString());

    // Queued, so layoutOverlays runs later from the event loop, not while the emitter is still
    // running.
    connect(&hub(), &CSignalCtrlMsg::signal_move_event, this, &WgtVideoItem::layoutOverlays, Qt::QueuedConnection);
    connect(&hub(), &CSignalCtrlMsg::signalDeviceNameChange, m_pWgtVideoPlay, &WgtVideoPlay::setNameText);
    connect(&hub(), &CSignalCtrlMsg::signalVideoInfoChange, this, QOverload<>::of(&WgtVideoItem::update));
    // Captions show only while the SDK video page is current, and every page change checks this
    // again.
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int page) { setOsdVisible(page == SdkVideoPage); });
}

WgtVideoItem::~WgtVideoItem() = default;

void WgtVideoItem::buildForm()
{
    setObjectName(QStringLiteral("WgtVideoItem"));
    resize(812, 415);
    setWindowTitle(tr("WgtVideoItem"));
    setStyleSheet(
        QStringLiteral("#WgtVideoItem,#m_pBackgroundWidget{background:transparent;border-radius:5px;}"
                       "#m_pWgtVideoItem,#m_pWgtVideoPlay,#m_pWgtZRVideoPlay,#m_pWgtVideoError,#m_pWgtVideoWaiting"
                       "{border-radius:5px;}"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_pBackgroundWidget = new QWidget(this);
    m_pBackgroundWidget->setObjectName(QStringLiteral("m_pBackgroundWidget"));
    m_pBackgroundWidget->setMinimumSize(0, 100);
    column->addWidget(m_pBackgroundWidget);
    auto* grid = new QGridLayout(m_pBackgroundWidget);
    grid->setObjectName(QStringLiteral("gridLayout_5"));
    grid->setSpacing(0);
    grid->setContentsMargins(1, 1, 1, 1);
    m_stack = new QStackedWidget(m_pBackgroundWidget);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    grid->addWidget(m_stack, 0, 0);

    m_pWgtVideoItem = fillPage<VideoItemInterface>(addPage(m_stack, "gridLayout_4"), "m_pWgtVideoItem");
    m_pWgtVideoPlay = fillPage<WgtVideoPlay>(addPage(m_stack, "gridLayout_3"), "m_pWgtVideoPlay");
    m_pWgtZRVideoPlay = fillPage<WgtVideoPlay>(addPage(m_stack, "gridLayout_8"), "m_pWgtZRVideoPlay");
    m_pWgtVideoError = fillPage<WgtVideoError>(addPage(m_stack, "gridLayout_2"), "m_pWgtVideoError");
    m_pWgtVideoWaiting = fillPage<WgtVideoWaiting>(addPage(m_stack, "gridLayout_7"), "m_pWgtVideoWaiting");
    // The order in which the five pages are added above sets their stack indexes, and the page ids
    // passed to showPage must match that order.
    m_stack->setCurrentIndex(ZrVideoPage);
}

HWND WgtVideoItem::videoWinId() const
{
    return m_pWgtVideoPlay;
}

HWND WgtVideoItem::zrVideoWinId() const
{
    return m_pWgtZRVideoPlay;
}

void WgtVideoItem::connectPlayer(VideoMgrBase* player)
{
    // Every connection is kept in m_bindings, so bindVideoMgr can undo them before binding again.
    m_bindings << connect(player, &VideoMgrBase::signal_PlayStatusChanged, this, &WgtVideoItem::slotPlayStatusChange);
    // The lambda drops the message string and turns the player's VnBoolean into a bool.
    m_bindings << connect(player, &VideoMgrBase::signal_UIPlayRecord, this,
        [this](VnBoolean start, VnStatus status, const QString&) { slotPlayRecord(start != 0, status); });
    m_bindings << connect(player, &VideoMgrBase::signal_UIPlayTalk, this, &WgtVideoItem::slotPlayTalk);
    m_bindings << connect(player, &VideoMgrBase::signal_UpdateRecordTimeSec, this, &WgtVideoItem::slotUpdateRecordTime);
}

void WgtVideoItem::bindVideoMgr(VideoManagerPlus* mgr, ZRVideoManagerPlus* zrMgr)
{
    // A cell bound again (the pop-up player's, once per device) hears each signal once.
    for (const QMetaObject::Connection& binding : qAsConst(m_bindings))
        disconnect(binding);
    m_bindings.clear();
    m_pVideoMgr = mgr;
    m_pZrVideoMgr = zrMgr;
    // Either manager may be null and only the given ones are connected; the hub's clear signal is
    // bound in every case.
    if (mgr)
        connectPlayer(mgr);
    if (zrMgr) {
        connectPlayer(zrMgr);
        // The UI-change and pixmap signals are taken only from the ZR manager.
        m_bindings << connect(zrMgr, &VideoMgrBase::signal_UIChangeUpdate, this, &WgtVideoItem::slot_zr_UIChangeUpdate);
        m_bindings << connect(zrMgr, &VideoMgrBase::signal_UIUpdatePixmap, this, &WgtVideoItem::slot_zr_UIUpdatePixmap);
    }
    // This connection is kept in m_bindings too, so binding again does not connect it twice.
    m_bindings << connect(&hub(), &CSignalCtrlMsg::signalClearVideoUI, this, &WgtVideoItem::slotClearVideoUI);
}

void WgtVideoItem::installFilter(QObject* filter)
{
    installEventFilter(filter);
}

bool WgtVideoItem::isWaitingHidden() const
{
    // isVisibleTo(this) ignores whether the cell itself is shown. It is false when the waiting
    // page, or a container between it and the cell, is hidden, as when the stack shows another
    // page.
    return !m_pWgtVideoWaiting->isVisibleTo(this);
}

void WgtVideoItem::showPage(int page, const QString& text)
{
    // Both floating buffering windows are hidden first, so only the branch below can leave one
    // showing.
    m_pWgtVideoPlay->buffering()->hide();
    m_pWgtZRVideoPlay->buffering()->hide();
    const int current = m_stack->currentIndex();
    // The players paint into the surfaces through Qt here, so their updates
    // stay on whatever page shows.
    if (page == WaitingPage && current == SdkVideoPage && !m_bHidden) {
        // The running video stays in view under the line.
        WgtVideoBuffering* buffering = m_pWgtVideoPlay->buffering();
        // Only the SDK surface's buffering window is used this way. Waiting while the ZR page
        // shows switches the stack to the waiting page instead.
        buffering->setTipText(text);
        buffering->show();
        return;
    }
    // Every other case switches the stack. Only the waiting page uses the text; other pages ignore
    // it.
    m_stack->setCurrentIndex(page);
    if (page == WaitingPage)
        m_pWgtVideoWaiting->setTipText(text);
}

void WgtVideoItem::showError(const QString& text, bool playFinished)
{
    m_pWgtVideoError->setErrorInfo(text, playFinished);
    // The message is set before the page changes, so the error page is laid out with it.
    showPage(ErrorPage, QString());
}

QString WgtVideoItem::errorText(int code)
{
    return GlobalObj::instance().GetErrorText(code);
}

void WgtVideoItem::slotPlayStatusChange(PLAY_STATUS_E aStatus, QVariant aVariant)
{
    VN_LOG_INFO(kTag, "#slotPlayStatusChange#aStatus={}", int(aStatus));
    // The variant carries the error code. It is read for every status but used only by the error
    // cases.
    const int code = aVariant.toInt();
    switch (int(aStatus)) {
    case PLAY_STATUS_STOPPED:
        // A stop while a replay is pending only clears that flag, and the stop after a finished
        // playback only clears m_bPlayFinished; in both cases the page stays as it is.
        if (core().isReplayPending())
            core().setReplayPending(false);
        else if (m_bPlayFinished)
            m_bPlayFinished = false; // the finished page outlives the stop that follows it
        else
            showPage(IdlePage, QString());
        break;
    case PLAY_STATUS_IDLE:
        showPage(IdlePage, QString());
        break;
    case PLAY_STATUS_PLAYING: {
        // The device playing in this cell picks the surface; a kind other than the two leaves the
        // page unchanged.
        const int kind = GetCameraFactoryType(GetVideoLiveDeviceId(m_nIndex));
        if (kind == kFactorySdk)
            showPage(SdkVideoPage, QString());
        else if (kind == kFactorySecondPlatform)
            showPage(ZrVideoPage, QString());
        break;
    }
    case PLAY_STATUS_RETRYING:
        showPage(WaitingPage, tr("Play failed,retrying..."));
        break;
    case PLAY_STATUS_PAUSED:
        break;
    case PLAY_STATUS_ERROR:
        VN_LOG_INFO(kTag, "#slotPlayStatusChange#aStatus={}", code);
        // The event-list cell drops offline errors and never asks for a retry. Every other cell
        // shows each error and asks VnDataCore to retry the device.
        if (m_nIndex == kEventListCell) {
            if (code != kCodeOffline)
                showError(errorText(code), false);
        } else {
            QString text = errorText(code);
            if (code == kCodeService)
                text += QString::number(kCodeService);
            showError(text, false);
            Base::CSingleton<VnDataCore>::Instance().retryZrDevicePlay(GetVideoLiveDeviceId(m_nIndex));
        }
        break;
    case PLAY_STATUS_FINISHED:
        // Finished shows the message icon. m_bPlayFinished keeps the STOPPED status that follows
        // from replacing it with the idle page.
        showError(errorText(kCodeFinished), true);
        m_bPlayFinished = true;
        break;
    case PLAY_STATUS_FURTHER_ERROR:
    case PLAY_STATUS_NO_RECORDING:
    case PLAY_STATUS_DEVICE_DELETED:
    case PLAY_STATUS_DEVICE_UNSHARED:
    case PLAY_STATUS_DEVICE_SWITCHED_OFF:
        showError(errorText(code), false);
        break;
    default: // loading, waiting, and anything unknown
        showPage(WaitingPage, tr("Loading,please wait..."));
        break;
    }
    // Every status repaints the cell and tells the hub that the video info has changed.
    update();
    emit hub().signalVideoInfoChange();
}

// A stop calls recordingBadge() too, which creates a hidden badge if none exists yet.
void WgtVideoItem::slotPlayRecord(bool aStart, VnStatus aStatus)
{
    // A failed start records nothing; a stop, failed or not, has ended the recording.
    if (aStart && aStatus == 0)
        recordingBadge()->startRecordUi();
    else if (!aStart)
        recordingBadge()->stopRecordUi();
}

void WgtVideoItem::slotUpdateRecordTime(VnInt64 recordTimeSec)
{
    // Creates the badge if needed but never shows it; only startRecordUi shows it.
    recordingBadge()->setRecordTime(recordTimeSec);
}

void WgtVideoItem::slotPlayTalk(bool aStart, VnStatus status)
{
    // A failed start or stop leaves the call badge alone, and a successful start always uses the
    // duplex look.
    if (status != 0)
        return;
    if (aStart)
        talkBadge()->startTalkUi(true);
    else
        talkBadge()->stopTalkUi();
}

void WgtVideoItem::slot_zr_UIChangeUpdate(bool nret)
{
    // When nret is true, captions are hidden and the SDK surface repaints. When it is false,
    // captions are shown if canShowOsd allows and the last ZR pixmap is dropped, so paintSelection
    // draws none.
    setOsdVisible(!nret);
    if (nret)
        m_pWgtVideoPlay->update();
    else
        m_zrPixmap = QPixmap();
}

// Marks the SDK surface and its page as painting every pixel themselves, so Qt does not fill the
// background under them first.
void WgtVideoItem::slotPlayStart()
{
    // Not updates off, as a native surface would allow: the video here is a child widget and must go on painting.
    for (QWidget* page : { m_pWgtVideoPlay->parentWidget(), static_cast<QWidget*>(m_pWgtVideoPlay) })
        page->setAttribute(Qt::WA_OpaquePaintEvent);
}

void WgtVideoItem::slot_zr_UIUpdatePixmap(QPixmap pix)
{
    // Only stored here; it appears on the next paint of the cell, through paintSelection.
    m_zrPixmap = pix;
}

void WgtVideoItem::slotClearVideoUI()
{
    showPage(IdlePage, QString());
    // Resets the hidden flag that showPage and canShowOsd check.
    m_bHidden = false;
    update();
}

WgtVideoInRecording* WgtVideoItem::recordingBadge()
{
    if (!m_pRecording) {
        // Created the first time it is needed, as a hidden child of the cell; its stop signal goes
        // to stopRecording.
        m_pRecording = new WgtVideoInRecording(this);
        m_pRecording->hide();
        connect(m_pRecording, &WgtVideoInRecording::signalStopRecord, this, &WgtVideoItem::stopRecording);
    }
    return m_pRecording;
}

WgtVideoInTalk* WgtVideoItem::talkBadge()
{
    if (!m_pTalk) {
        // Created once and hidden; hangUp answers its button.
        m_pTalk = new WgtVideoInTalk(this);
        m_pTalk->hide();
        connect(m_pTalk, &WgtVideoInTalk::signalStopTalk, this, &WgtVideoItem::hangUp);
    }
    return m_pTalk;
}

void WgtVideoItem::stopRecording()
{
    // Both bound managers are asked to stop, whichever one is recording. The badge is hidden only
    // when the player reports the stop through slotPlayRecord.
    if (m_pVideoMgr)
        m_pVideoMgr->StopRecordByMode();
    if (m_pZrVideoMgr)
        m_pZrVideoMgr->stopRecord();
    emit hub().signalChangeStopRecordBtn();
}

void WgtVideoItem::hangUp()
{
    // The factory kind of the cell's device picks which manager hangs up; a null manager or any
    // other kind does nothing.
    const int kind = GetCameraFactoryType(GetVideoLiveDeviceId(m_nIndex));
    if (kind == kFactorySdk && m_pVideoMgr)
        m_pVideoMgr->StopTalk();
    else if (kind == kFactorySecondPlatform && m_pZrVideoMgr)
        m_pZrVideoMgr->stopTalk(false);
}

void WgtVideoItem::layoutOverlays()
{
    // Creates both badges if needed, so placing them may be what first makes them.
    WgtVideoInTalk* talk = talkBadge();
    WgtVideoInRecording* recording = recordingBadge();
    const int right = width() - 1;
    const int bottom = height() - 1;
    // Centres the call badge. For example, an 812x415 cell and a 158x56 badge give ((811-158)/2,
    // (414-56)/2) = (326, 179).
    talk->move((right - talk->width()) / 2, (bottom - talk->height()) / 2);
    // Places the recording badge 14 px in from the right edge and 10 px from the top. For example,
    // a width of 812 gives x = 811-172-14 = 625.
    recording->move(right - recording->width() - 14, 10);
}

void WgtVideoItem::setActive(bool on)
{
    // Any Show or Hide event this causes updates m_bHidden through eventFilter before the caption
    // calls below run.
    setVisible(on);
    if (m_stack->currentIndex() == SdkVideoPage)
        setOsdVisible(on);
    m_pWgtVideoPlay->buffering()->hide();
    if (on && m_pVideoMgr)
        m_pVideoMgr->RefreshDisplay(false);
    // Sound follows activity: an inactive cell is muted on both managers.
    setMute(!on);
    setOsdVisible(on);
}

bool WgtVideoItem::canShowOsd() const
{
    const int n = core().getSplitScreenMode();
    // Captions need both managers bound, the SDK page current, the cell shown and the index inside
    // the grid. In a 3x3 mode, for example, indexes up to 8 qualify.
    return m_pVideoMgr && m_pZrVideoMgr && m_stack->currentIndex() == SdkVideoPage && m_nIndex < n * n && !m_bHidden;
}

void WgtVideoItem::setOsdVisible(bool visible)
{
    if (visible && canShowOsd()) {
        // Shows the captions with empty texts, then tells the hub to show the device name.
        m_pWgtVideoPlay->showNameCaption(QString());
        m_pWgtVideoPlay->showInfoCaption(QString());
        emit hub().signalShowDeviceName();
    } else {
        m_pWgtVideoPlay->hideNameCaption();
        m_pWgtVideoPlay->hideInfoCaption();
    }
}

void WgtVideoItem::setSoundEnabled(bool enable)
{
    setMute(!enable);
}

void WgtVideoItem::setMute(bool mute)
{
    if (m_pVideoMgr)
        m_pVideoMgr->SetMute(mute);
    if (m_pZrVideoMgr)
        m_pZrVideoMgr->setMute(mute);
}

void WgtVideoItem::showAlreadyPlayedTip()
{
    // Made once, with a fixed message and duration, and reused after that.
    if (!m_pTip)
        m_pTip = new VnTip(VnTip::Success, tr("Already played here"), kTipMs, this);
    // A tip still up is shown anew, which starts its time again.
    if (m_pTip->isVisible())
        m_pTip->hide();
    // Centred on the cell before every show.
    CommonUIProxy::moveToCenter(m_pTip, this);
    m_pTip->show();
}

void WgtVideoItem::paintSelection()
{
    // Cells with a negative index paint neither the selection frame nor the ZR pixmap.
    if (m_nIndex < 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the selected window gets the grey fill and the 5 px blue frame, drawn over the
    // background widget's area.
    if (core().getSelectedWindow() == m_nIndex) {
        painter.setBrush(QColor(162, 162, 162, 255));
        painter.setPen(QPen(QColor(QStringLiteral("#3CBDFF")), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(QRect(QPoint(0, 0), m_pBackgroundWidget->size()));
    }
    // Where the video pages lie in the cell, laid out or not.
    if (!m_zrPixmap.isNull())
        painter.drawPixmap(QRect(m_stack->mapTo(this, QPoint(0, 0)), m_stack->size()), m_zrPixmap);
}

void WgtVideoItem::followResize()
{
    // The buffering window has dialog flags and is a window of its own, so it is resized to the
    // cell by hand.
    m_pWgtVideoPlay->buffering()->resize(size());
    if (m_pVideoMgr)
        m_pVideoMgr->RefreshDisplay(false);
    layoutOverlays();
}

// Hands a copy of the move to the widget under the pointer. The copy is sent
// at once, and a copy nobody takes comes back up here: that one is not
// forwarded again.
void WgtVideoItem::forwardMouseMove(const QMouseEvent* event)
{
    QWidget* owner = parentWidget();
    // A move that comes back while a copy is being sent is dropped, which stops the copy bouncing
    // between the cell and its owner.
    if (!owner || m_forwardingMove)
        return;
    const QPoint inOwner = mapTo(owner, event->pos());
    // childAt may find this cell itself; the copy then comes back here and stops at the guard
    // above.
    QWidget* target = owner->childAt(inOwner);
    if (!target)
        return;
    // The position is remapped into the target's coordinates, while the window and screen
    // positions are kept.
    QMouseEvent copy(event->type(), target->mapFrom(owner, inOwner), event->windowPos(), event->screenPos(),
        event->button(), event->buttons(), event->modifiers());
    // Set back to false when the function returns.
    const QScopedValueRollback<bool> forwarding(m_forwardingMove, true);
    QApplication::sendEvent(target, &copy);
}

bool WgtVideoItem::eventFilter(QObject* watched, QEvent* event)
{
    // Events for other watched objects go straight to the base; the cell filters only its own
    // events.
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A left-button press selects the cell, refreshes the info and asks for the cell's sound;
        // the event still goes on.
        if (m_nIndex >= 0 && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            core().setSelectedWindow(m_nIndex);
            emit hub().signalVideoInfoChange();
            emit signalChangeScreenSoundStauts(m_nIndex);
        }
        break;
    case QEvent::MouseButtonDblClick:
        // Double clicks select and zoom only for indexes 0 to 16.
        if (m_nIndex >= 0 && m_nIndex <= 16) {
            core().setSelectedWindow(m_nIndex);
            emit signalZoom(m_nIndex);
        }
        break;
    case QEvent::MouseMove:
        forwardMouseMove(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Enter:
        setFocus(Qt::MouseFocusReason);
        break;
    case QEvent::Leave:
        setFocus();
        break;
    case QEvent::Paint:
        // The selection and ZR pixmap are drawn while the Paint event is handled, before the
        // widget's own paint handler gets it.
        paintSelection();
        break;
    case QEvent::Resize:
        followResize();
        break;
    case QEvent::Show:
        // Show and Hide keep m_bHidden up to date for showPage and canShowOsd. A show also resizes
        // the buffering window and places the badges again.
        m_bHidden = false;
        setOsdVisible(true);
        followResize();
        break;
    case QEvent::Hide:
        m_bHidden = true;
        setOsdVisible(false);
        break;
    case QEvent::Wheel:
        // Returns false at once, so the wheel gets the widget's normal handling.
        return false;
    case QEvent::ContextMenu:
        if (m_nIndex >= 0)
            emit signalShowVideoFeature(m_nIndex);
        break;
    default:
        break;
    }
    // Every case falls through to the base, which returns false, so the cell's own handlers still
    // see each event.
    return QWidget::eventFilter(watched, event);
}
