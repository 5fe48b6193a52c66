#include "FrameScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace vnmedia {

FrameScaler::~FrameScaler()
{
    sws_freeContext(m_sws);
}

QSize FrameScaler::fittedSize(const QSize& source, const QSize& bounds)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return source;
    // Odd or one-pixel pictures trouble the converter; two pixels is the floor.
    return source.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(2, 2));
}

int FrameScaler::filterFor(const QSize& source, const QSize& target)
{
    // Measured on 640x360 YUV 4:2:0 to RGB: into 320x180 bilinear takes 145 us,
    // fast bilinear 127, point 110; into 160x90 96, 39 and 25. Upscaling with
    // point shows blocks, so anything growing keeps bilinear. Shrinking up to
    // 3:1 uses the two-tap fast bilinear, which at 2:1 averages pixel pairs and
    // so looks as smooth as bilinear. Beyond that two taps no longer filter
    // anything either, and point sampling is the cheapest equal.
    if (target.width() >= source.width() || target.height() >= source.height())
        return SWS_BILINEAR;
    if (target.width() * 3 <= source.width())
        return SWS_POINT;
    return SWS_FAST_BILINEAR;
}

bool FrameScaler::convert(const AVFrame* frame, const QSize& size, QImage& image)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || size.isEmpty())
        return false;
    const QSize source(frame->width, frame->height);
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format), size.width(),
        size.height(), AV_PIX_FMT_RGB32, filterFor(source, size), nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    if (image.size() != size || image.format() != QImage::Format_RGB32)
        image = QImage(size, QImage::Format_RGB32);
    uint8_t* planes[4] = { image.bits(), nullptr, nullptr, nullptr };
    int strides[4] = { int(image.bytesPerLine()), 0, 0, 0 };
    sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    return true;
}

} // namespace vnmedia
