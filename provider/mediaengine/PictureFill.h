#pragma once

#include <memory>

namespace vnmedia {

class SurfaceLink;
struct Picture;

// A surface's back picture while a decoder thread fills it. The picture is
// converted as soon as its frame is decoded, while the frame is still in the
// core's cache, and handed over only once the frame is due; a fill that is
// never handed over gives the picture back, so the surface is not held up.
class PictureFill {
public:
    PictureFill() = default;
    PictureFill(std::shared_ptr<SurfaceLink> link, Picture* picture);
    ~PictureFill();
    PictureFill(PictureFill&& other) noexcept;
    PictureFill& operator=(PictureFill&& other) noexcept;
    PictureFill(const PictureFill&) = delete;
    PictureFill& operator=(const PictureFill&) = delete;

    // Null when there is nothing to fill.
    Picture* picture() const { return m_picture; }
    void setFilled(bool filled) { m_filled = filled; }
    // Shows the picture if it was filled.
    void handOver();

private:
    void release(bool filled);

    std::shared_ptr<SurfaceLink> m_link;
    Picture* m_picture = nullptr;
    bool m_filled = false;
};

} // namespace vnmedia
