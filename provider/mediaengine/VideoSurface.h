#pragma once

#include "provider/mediaengine/SurfaceLink.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

namespace vnmedia {

class FrameTicker;
class GlVideoView;

// Child widget that covers its parent and paints the latest picture with its
// aspect ratio kept. Decoder threads fill pictures through its link; the
// shared ticker hands them over, so the surface itself only ever runs on the
// GUI thread. Where real OpenGL is at hand it paints the decoded planes with
// it; otherwise the decoder converts each picture at the painted size.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent);
    ~VideoSurface() override;

    std::shared_ptr<SurfaceLink> link() const { return m_link; }
    qint64 framesReceived() const { return m_received.load(); }
    qint64 framesPainted() const { return m_painted.load(); }
    // Frames decoded for this surface but not painted because it still had unpainted ones.
    qint64 framesDropped() const { return m_link->dropped(); }
    // The most frames that ever waited for this surface at once.
    int pendingPeak() const { return m_link->pendingPeak(); }
    // From the play that started the stream to its first painted frame; -1 until then.
    qint64 firstPaintDelayMs() const { return m_firstPaintDelayMs.load(); }
    // Called on the GUI thread once the first frame of each play has been painted.
    void setFirstPaintHandler(std::function<void()> handler) { m_firstPaint = std::move(handler); }
    // The RGB picture on screen (GUI thread); null when there is none or OpenGL paints the planes.
    const QImage& picture() const;
    bool paintsWithGl() const { return m_gl != nullptr; }
    // Where a picture goes in an area: as large as fits with its shape kept, centred.
    static QRect placed(const QSize& picture, const QSize& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FrameTicker;
    // Takes what the link has for it; true when there was anything.
    bool takeNews();
    void showNews(bool restarted);
    void painted();

    std::shared_ptr<SurfaceLink> m_link;
    GlVideoView* m_gl = nullptr;
    bool m_hasPicture = false;
    bool m_framePainted = true;
    bool m_playPainted = false; // a frame of the current play has been painted
    QRect m_lastPainted; // where the last picture went, so the next one repaints only that
    std::atomic<qint64> m_received { 0 };
    std::atomic<qint64> m_painted { 0 };
    std::atomic<qint64> m_firstPaintDelayMs { -1 };
    std::function<void()> m_firstPaint;
};

} // namespace vnmedia
