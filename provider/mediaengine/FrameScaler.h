#pragma once

#include "PlaneScaler.h"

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
    // Planes as the converter reads them.
    struct Planes {
        const uint8_t* data[3] {};
        int strides[3] {};
        QSize size;
    };
    // YUV 4:2:0 planes on their way to `size`: halved exactly while at least
    // that large, then shrunk by less than two; false when out of memory.
    bool halve(Planes& planes, const QSize& size);
    bool shrink(Planes& planes, const QSize& size);

    SwsContext* m_sws = nullptr;
    uint8_t* m_halved = nullptr; // planes halved ahead of the converter
    unsigned m_halvedSize = 0;
    PlaneScaler m_luma;
    PlaneScaler m_chroma;
    uint8_t* m_shrunk = nullptr; // planes shrunk to the picture's size
    unsigned m_shrunkSize = 0;
};

} // namespace vnmedia
