#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"
#include "provider/mediaengine/WindowHandle.h"

#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

class QMouseEvent;
class QStackedWidget;
class VideoItemInterface;
class VideoManagerPlus;
class VideoMgrBase;
class VnTip;
class WgtVideoError;
class WgtVideoInRecording;
class WgtVideoInTalk;
class WgtVideoPlay;
class WgtVideoWaiting;
class ZRVideoManagerPlus;

// One video cell: the widget in which one player window of the media core
// shows its video. It plays nothing itself. Bound to its window's two
// players, it follows their play status with one of five pages (idle, the
// video of either player kind, error, waiting), shows the recording and
// call badges, paints the selection frame and turns mouse input into
// selection, sound, zoom and menu requests for the grid. Window indices:
// 0..15 the grid, -1 the grid's playback cell, -2 the pop-up player's cell.
// GUI thread only; the players' signals arrive queued.
class WgtVideoItem : public QWidget {
    Q_OBJECT
public:
    enum Page { IdlePage = 0, SdkVideoPage = 1, ZrVideoPage = 2, ErrorPage = 3, WaitingPage = 4 };

    WgtVideoItem(QWidget* parent, int index);
    ~WgtVideoItem() override;

    int getIndex() const { return m_nIndex; }
    void setIndex(int index) { m_nIndex = index; }
    // The surfaces the SDK and the second-platform player paint into.
    HWND videoWinId() const;
    HWND zrVideoWinId() const;
    // Either may be null. Binding again replaces the earlier binding.
    void bindVideoMgr(VideoManagerPlus* mgr, ZRVideoManagerPlus* zrMgr);
    void installFilter(QObject* filter);
    bool isWaitingHidden() const;
    void setActive(bool on);
    // The captions over the SDK video, when they may be shown.
    void setOsdVisible(bool visible);
    void setSoundEnabled(bool enable);
    void setMute(bool mute);
    // The "Already played here" tip, centred on the cell.
    void showAlreadyPlayedTip();

public slots:
    void slotPlayStatusChange(PLAY_STATUS_E aStatus, QVariant aVariant);
    void slotPlayRecord(bool aStart, VnStatus aStatus);
    void slotUpdateRecordTime(VnInt64 recordTimeSec);
    void slotPlayTalk(bool aStart, VnStatus status);
    void slot_zr_UIChangeUpdate(bool nret);
    void slot_zr_UIUpdatePixmap(QPixmap pix);
    void slotClearVideoUI();
    // The SDK surface's page stops painting its own background: from the first picture
    // on, the video covers it, and clearing under it would only flicker.
    void slotPlayStart();
    // Places the badges: the call badge in the middle, the recording badge top right.
    void layoutOverlays();

signals:
    void signalZoom(int aVideoIndex);
    void signalChangeScreenSoundStauts(int aVideoIndex);
    void signalShowVideoFeature(int aVideoIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void showPage(int page, const QString& text);
    void showError(const QString& text, bool playFinished);
    static QString errorText(int code);
    bool canShowOsd() const;
    WgtVideoInRecording* recordingBadge();
    WgtVideoInTalk* talkBadge();
    void stopRecording();
    void hangUp();
    void connectPlayer(VideoMgrBase* player);
    void paintSelection();
    void followResize();
    void forwardMouseMove(const QMouseEvent* event);

    int m_nIndex;
    QPixmap m_zrPixmap;
    WgtVideoInRecording* m_pRecording = nullptr;
    WgtVideoInTalk* m_pTalk = nullptr;
    ZRVideoManagerPlus* m_pZrVideoMgr = nullptr;
    VideoManagerPlus* m_pVideoMgr = nullptr;
    VnTip* m_pTip = nullptr;
    bool m_bHidden = false;
    bool m_bPlayFinished = false;
    bool m_forwardingMove = false;
    QList<QMetaObject::Connection> m_bindings;

    QWidget* m_pBackgroundWidget = nullptr;
    QStackedWidget* m_stack = nullptr;
    VideoItemInterface* m_pWgtVideoItem = nullptr;
    WgtVideoPlay* m_pWgtVideoPlay = nullptr;
    WgtVideoPlay* m_pWgtZRVideoPlay = nullptr;
    WgtVideoError* m_pWgtVideoError = nullptr;
    WgtVideoWaiting* m_pWgtVideoWaiting = nullptr;
};
