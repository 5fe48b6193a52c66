#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

namespace vnmedia {

// What the decoder thread needs to know of a surface, shared without locks.
struct SurfaceLink {
    std::atomic<int> width { 0 };
    std::atomic<int> height { 0 };
    std::atomic<int> pending { 0 }; // frames sent but not yet taken by the surface
    std::atomic<int> pendingPeak { 0 };
    std::atomic<qint64> dropped { 0 }; // decoded for the surface but never painted

    void addPending()
    {
        const int now = ++pending;
        int peak = pendingPeak.load();
        while (now > peak && !pendingPeak.compare_exchange_weak(peak, now)) { }
    }
};

// Child widget that covers its parent and paints the latest frame scaled with
// its aspect ratio kept. Frames arrive from a decoder thread through a queued
// signal, so the surface itself only ever runs on the GUI thread.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent);

    std::shared_ptr<SurfaceLink> link() const { return m_link; }
    qint64 framesReceived() const { return m_received.load(); }
    qint64 framesPainted() const { return m_painted.load(); }
    // Frames decoded for this surface but not painted because it still had unpainted ones.
    qint64 framesDropped() const { return m_link->dropped.load(); }
    // The most frames that ever waited for this surface at once.
    int pendingPeak() const { return m_link->pendingPeak.load(); }
    // Called on the GUI thread after the first frame has been painted.
    void setFirstPaintHandler(std::function<void()> handler) { m_firstPaint = std::move(handler); }

public slots:
    void showFrame(const QImage& frame);
    void clearFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage m_frame;
    bool m_framePainted = true;
    std::shared_ptr<SurfaceLink> m_link = std::make_shared<SurfaceLink>();
    std::atomic<qint64> m_received { 0 };
    std::atomic<qint64> m_painted { 0 };
    std::function<void()> m_firstPaint;
};

} // namespace vnmedia
