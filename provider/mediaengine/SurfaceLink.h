#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <mutex>

struct AVFrame;

namespace vnmedia {

// One picture as a surface paints it.
struct Picture {
    QImage image; // RGB at the painted size
    AVFrame* planes = nullptr; // the decoded frame itself, for surfaces that convert while painting
    quint64 generation = 0; // the play it belongs to
};

// Hands pictures from a decoder thread to a surface on the GUI thread. Two
// pictures take turns: the surface paints one while the decoder fills the
// other, and they change hands by index, so no frame is copied or allocated
// once their size settles. A frame that arrives while the surface still has
// one it has not painted is not converted at all, only counted as dropped.
class SurfaceLink {
public:
    // wake: asks the GUI thread to collect news; called from any thread.
    explicit SurfaceLink(std::function<void()> wake);
    ~SurfaceLink();
    SurfaceLink(const SurfaceLink&) = delete;
    SurfaceLink& operator=(const SurfaceLink&) = delete;

    static qint64 nowMs();

    // Decoder thread. The picture to fill for a frame of the given play, or
    // null when there is nothing to fill; endFill hands it over. A refusal
    // because the surface is still busy counts the frame as dropped unless
    // the decoder means to ask again once the frame is due.
    enum class IfBusy { Drop, AskAgain };
    Picture* beginFill(quint64 generation, IfBusy ifBusy = IfBusy::Drop);
    void endFill(bool filled);
    QSize bounds() const { return QSize(m_width.load(), m_height.load()); }
    bool wantsPlanes() const { return m_wantsPlanes.load(); }

    // Any thread: a new play starts; pictures of earlier ones are never shown.
    void restart(quint64 generation, qint64 startMs);
    qint64 playStartMs() const { return m_playStartMs.load(); }

    // GUI thread.
    struct News {
        bool restarted = false; // the surface shows nothing until the next picture
        bool picture = false; // front() is a new picture, not painted yet
    };
    News take();
    const Picture& front() const { return m_pictures[m_front]; }
    void markPainted();
    void setBounds(const QSize& size);
    void setWantsPlanes(bool wants) { m_wantsPlanes = wants; }
    // The surface is gone: frames are no longer converted.
    void detach();

    qint64 dropped() const { return m_dropped.load(); }
    int pendingPeak() const { return m_pendingPeak.load(); }

private:
    enum class Back { Free, Filling, Ready };

    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    Picture m_pictures[2];
    int m_front = 0; // the other one is the back picture
    Back m_back = Back::Free;
    bool m_frontPainted = true;
    quint64 m_generation = 0;
    quint64 m_seenGeneration = 0; // the play the surface last heard of
    bool m_detached = false;

    std::atomic<int> m_width { 0 };
    std::atomic<int> m_height { 0 };
    std::atomic<bool> m_wantsPlanes { false };
    std::atomic<qint64> m_playStartMs { 0 };
    std::atomic<qint64> m_dropped { 0 };
    std::atomic<int> m_pendingPeak { 0 };
};

} // namespace vnmedia
