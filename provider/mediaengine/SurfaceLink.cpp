/*
 * A double buffer under one mutex. The decoder claims the back picture with beginFill and returns
 * it with endFill; the GUI thread swaps it to the front in take and reports it with markPainted. A
 * back is offered only while it is Free and the front has been painted, so no more than one
 * unpainted picture waits. Generations mark each picture's play, and take discards earlier ones.
 */
#include "SurfaceLink.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <chrono>

namespace vnmedia {

SurfaceLink::SurfaceLink(std::function<void()> wake)
    : m_wake(std::move(wake))
{
}

SurfaceLink::~SurfaceLink()
{
    for (Picture& picture : m_pictures)
        av_frame_free(&picture.planes);
}

qint64 SurfaceLink::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Picture* SurfaceLink::beginFill(quint64 generation, IfBusy ifBusy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stale or detached frames return null without counting as dropped.
    if (m_detached || generation != m_generation)
        return nullptr;
    if (m_back != Back::Free || !m_frontPainted) {
        if (ifBusy == IfBusy::Drop)
            ++m_dropped;
        return nullptr;
    }
    m_back = Back::Filling;
    Picture& back = m_pictures[1 - m_front];
    back.generation = generation;
    return &back;
}

void SurfaceLink::endFill(bool filled)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_back = filled ? Back::Ready : Back::Free;
        if (!filled)
            return;
        // Counts the ready back, plus the front while it is still unpainted.
        const int pending = 1 + (m_frontPainted ? 0 : 1);
        if (pending > m_pendingPeak.load())
            m_pendingPeak = pending;
    }
    // wake runs after the lock is dropped, so a take it triggers can lock the mutex.
    m_wake();
}

void SurfaceLink::restart(quint64 generation, qint64 startMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_generation = generation;
        m_playStartMs = startMs;
    }
    m_wake();
}

SurfaceLink::News SurfaceLink::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    News news;
    if (m_seenGeneration != m_generation) {
        m_seenGeneration = m_generation;
        news.restarted = true;
        // What the surface had unpainted belongs to the old play; it no longer holds up the new one.
        m_frontPainted = true;
    }
    if (m_back != Back::Ready)
        return news;
    // A picture filled for an earlier play is discarded; the front stays.
    if (m_pictures[1 - m_front].generation != m_generation) {
        m_back = Back::Free;
        return news;
    }
    // The picture changes hands by index, with no copy.
    m_front = 1 - m_front;
    m_back = Back::Free;
    m_frontPainted = false;
    news.picture = true;
    return news;
}

void SurfaceLink::markPainted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frontPainted = true;
}

void SurfaceLink::setBounds(const QSize& size)
{
    // Both fields are atomic and need no lock, but they are written apart, so a reader may briefly
    // see one old side and one new.
    m_width = size.width();
    m_height = size.height();
}

void SurfaceLink::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_detached = true;
}

} // namespace vnmedia
