#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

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

    // Fills `image` with the frame at `size`; the image is reallocated when its
    // size differs or its rows lack the converter's padding, so a caller that
    // keeps it converts without allocating.
    bool convert(const AVFrame* frame, const QSize& size, QImage& image);

private:
    SwsContext* m_sws = nullptr;
    uint8_t* m_halved = nullptr; // planes shrunk ahead of the converter
    unsigned m_halvedSize = 0;
};

} // namespace vnmedia
