#pragma once

#include <QImage>
#include <QSize>

struct AVFrame;
struct SwsContext;

namespace vnmedia {

// Converts decoded frames to RGB pictures for one decoder thread, keeping its
// conversion context between frames.
class FrameScaler {
public:
    FrameScaler() = default;
    ~FrameScaler();
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // The largest size of the source's shape inside `bounds`; the source size when bounds are empty.
    static QSize fittedSize(const QSize& source, const QSize& bounds);
    // The sws filter a conversion from `source` to `target` uses.
    static int filterFor(const QSize& source, const QSize& target);

    // Fills `image` with the frame at `size`; the image is reallocated only when
    // its size differs, so a caller that keeps it converts without allocating.
    bool convert(const AVFrame* frame, const QSize& size, QImage& image);

private:
    SwsContext* m_sws = nullptr;
};

} // namespace vnmedia
