#include "FrameTicker.h"

#include "VideoSurface.h"

#include <algorithm>

namespace vnmedia {

FrameTicker* FrameTicker::instance()
{
    // Never deleted: a decoder thread may still wake it while the application winds down.
    static FrameTicker* ticker = new FrameTicker(nullptr);
    return ticker;
}

FrameTicker::FrameTicker(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(17);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameTicker::pass);
}

void FrameTicker::wake()
{
    // One queued call per wake-up; frames that follow while awake ride the timer.
    if (!m_awake.exchange(true))
        QMetaObject::invokeMethod(this, &FrameTicker::pass, Qt::QueuedConnection);
}

void FrameTicker::add(VideoSurface* surface)
{
    m_surfaces.push_back(surface);
}

void FrameTicker::remove(VideoSurface* surface)
{
    m_surfaces.erase(std::remove(m_surfaces.begin(), m_surfaces.end(), surface), m_surfaces.end());
}

bool FrameTicker::collect()
{
    bool any = false;
    for (VideoSurface* surface : m_surfaces)
        any = surface->takeNews() || any;
    return any;
}

void FrameTicker::pass()
{
    ++m_passes;
    if (collect()) {
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    // Asleep first, then one more look: news that came in between either shows
    // here or has already queued a new wake-up.
    m_awake = false;
    m_timer.stop();
    if (collect()) {
        m_awake = true;
        m_timer.start();
    }
}

} // namespace vnmedia
