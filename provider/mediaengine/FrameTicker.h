#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <vector>

namespace vnmedia {

class VideoSurface;

// Hands every surface its news in one pass on the GUI thread, at most about
// sixty times a second and only while some surface has news. Decoder threads
// only wake it, so a grid of streams costs one timer tick per pass instead of
// one queued event per frame.
class FrameTicker : public QObject {
    Q_OBJECT
public:
    // The process's ticker, made on first use on the GUI thread.
    static FrameTicker* instance();

    // Any thread: some surface has news.
    void wake();
    // Passes run so far.
    qint64 passes() const { return m_passes; }

    void add(VideoSurface* surface);
    void remove(VideoSurface* surface);

private:
    explicit FrameTicker(QObject* parent);
    bool collect();
    void pass();

    QTimer m_timer;
    std::vector<VideoSurface*> m_surfaces;
    std::atomic<bool> m_awake { false };
    qint64 m_passes = 0;
};

} // namespace vnmedia
