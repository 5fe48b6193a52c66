/*
 * Wraps one back picture taken from a SurfaceLink so that its fill ends exactly once. handOver
 * passes on whether the picture was filled. Destruction, or move-assignment over a live fill, ends
 * it as unfilled, which frees the back slot. A move leaves the source empty, so the source's
 * destructor calls nothing.
 */
#include "PictureFill.h"

#include "SurfaceLink.h"

#include <utility>

namespace vnmedia {

PictureFill::PictureFill(std::shared_ptr<SurfaceLink> link, Picture* picture)
    : m_link(picture ? std::move(link) : nullptr)
    , m_picture(picture)
{
}

PictureFill::~PictureFill()
{
    release(false);
}

PictureFill::PictureFill(PictureFill&& other) noexcept
    : m_link(std::move(other.m_link))
    , m_picture(std::exchange(other.m_picture, nullptr))
    , m_filled(std::exchange(other.m_filled, false))
{
}

PictureFill& PictureFill::operator=(PictureFill&& other) noexcept
{
    if (this != &other) {
        // The fill this object holds ends as unfilled before it takes over the other one.
        release(false);
        m_link = std::move(other.m_link);
        m_picture = std::exchange(other.m_picture, nullptr);
        m_filled = std::exchange(other.m_filled, false);
    }
    return *this;
}

void PictureFill::handOver()
{
    release(m_filled);
}

void PictureFill::release(bool filled)
{
    if (m_link)
        m_link->endFill(filled);
    // Afterwards the object is empty, so a second handOver or the destructor does nothing.
    m_link.reset();
    m_picture = nullptr;
    m_filled = false;
}

} // namespace vnmedia
