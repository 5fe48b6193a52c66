#include "FrameScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/macros.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace vnmedia {

FrameScaler::~FrameScaler()
{
    sws_freeContext(m_sws);
    av_freep(&m_halved);
    av_freep(&m_shrunk);
}

QSize FrameScaler::fittedSize(const QSize& source, const QSize& bounds)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return source;
    // Even sizes keep 4:2:0 pictures on the converter's fast paths (a pixel
    // short of the bounds does not show); two pixels is the floor.
    const QSize fitted = source.scaled(bounds, Qt::KeepAspectRatio);
    return QSize(fitted.width() & ~1, fitted.height() & ~1).expandedTo(QSize(2, 2));
}

namespace {

int filterFor(const QSize& source, const QSize& target)
{
    // Measured on 640x360 YUV 4:2:0 to RGB, time per frame and PSNR against a
    // lanczos reference (a photo and the demo clip):
    //   into 320x180: bilinear 142 us 35-37 dB, area 120 us 38-40 dB,
    //                 fast bilinear 126 us 25-27 dB, point 83 us 27-31 dB
    //   into 160x90:  bilinear 93 us, area 53 us 36-37 dB, point 23 us 25-28 dB
    // Shrinking, area is both cheaper and closer than bilinear; point and fast
    // bilinear save more time but visibly alias edges and text. Growing,
    // bilinear avoids the blocks the others show.
    if (target.width() < source.width() && target.height() < source.height())
        return SWS_AREA;
    return SWS_BILINEAR;
}

// The converter's vector code writes whole blocks of 16 pixels, past the end
// of a row of another width and so past the end of the picture (FFmpeg 5.1:
// up to 32 bytes). Rows padded to 16 pixels give it that room.
int paddedRowBytes(int width)
{
    return FFALIGN(width * 4, 64);
}

QImage paddedPicture(const QSize& size)
{
    const int rowBytes = paddedRowBytes(size.width());
    auto* data = static_cast<uchar*>(av_malloc(size_t(rowBytes) * size_t(size.height())));
    if (!data)
        return {};
    return QImage(data, size.width(), size.height(), rowBytes, QImage::Format_RGB32, &av_free, data);
}

// A shared picture would be copied on the first write, into rows without the padding.
bool hasRoomFor(const QImage& image, const QSize& size)
{
    return image.size() == size && image.format() == QImage::Format_RGB32
        && image.bytesPerLine() == paddedRowBytes(size.width()) && image.isDetached();
}

} // namespace

bool FrameScaler::convert(const AVFrame* frame, const QSize& size, QImage& image)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || size.isEmpty())
        return false;
    const auto format = AVPixelFormat(frame->format);
    Planes planes;
    planes.size = QSize(frame->width, frame->height);
    for (int i = 0; i < 3; ++i) {
        planes.data[i] = frame->data[i];
        planes.strides[i] = frame->linesize[i];
    }
    const bool planar420 = format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
    if (planar420 && (!halve(planes, size) || !shrink(planes, size)))
        return false;
    m_sws = sws_getCachedContext(m_sws, planes.size.width(), planes.size.height(), format, size.width(),
        size.height(), AV_PIX_FMT_RGB32, filterFor(planes.size, size), nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    if (!hasRoomFor(image, size)) {
        image = paddedPicture(size);
        if (image.isNull())
            return false;
    }
    uint8_t* out[4] = { image.bits(), nullptr, nullptr, nullptr };
    int outStrides[4] = { int(image.bytesPerLine()), 0, 0, 0 };
    sws_scale(m_sws, planes.data, planes.strides, 0, planes.size.height(), out, outStrides);
    return true;
}

bool FrameScaler::halve(Planes& planes, const QSize& size)
{
    // Halving only sizes divisible by four keeps the chroma planes exactly half the luma one.
    auto halvable = [&](const QSize& s) {
        return s.width() % 4 == 0 && s.height() % 4 == 0 && s.width() / 2 >= size.width()
            && s.height() / 2 >= size.height();
    };
    if (!halvable(planes.size))
        return true;
    // Every halving in a row takes under half the frame's luma bytes, plus row padding.
    const int bytes = planes.size.width() * planes.size.height() + 64 * planes.size.height();
    av_fast_malloc(&m_halved, &m_halvedSize, size_t(bytes));
    if (!m_halved)
        return false;
    uint8_t* free = m_halved;
    while (halvable(planes.size)) {
        const QSize half = planes.size / 2;
        for (int i = 0; i < 3; ++i) {
            const QSize from = i == 0 ? planes.size : planes.size / 2;
            // Aligned rows keep the converter on its fast paths.
            const int stride = FFALIGN(i == 0 ? half.width() : half.width() / 2, 32);
            // Each pixel the mean of a 2x2 block: exactly what the area filter gives at 2:1, far faster.
            m_luma.halve(planes.data[i], planes.strides[i], from, free, stride);
            planes.data[i] = free;
            planes.strides[i] = stride;
            free += stride * (i == 0 ? half.height() : half.height() / 2);
        }
        planes.size = half;
    }
    return true;
}

bool FrameScaler::shrink(Planes& planes, const QSize& size)
{
    // A plane a pixel or two larger than asked for loses its last columns and
    // rows: sharper than resampling every pixel, and no pass over the planes.
    // Cut at the right and bottom, 4:2:0 chroma stays aligned with its luma.
    const QSize excess = planes.size - size;
    if (excess.width() >= 0 && excess.height() >= 0 && excess.width() <= 2 && excess.height() <= 2) {
        planes.size = size;
        return true;
    }
    // Even sizes keep the chroma planes exactly half the luma one and the
    // converter on its unscaled path, several times faster than its scaling one.
    const QSize chromaFrom = planes.size / 2;
    const QSize chromaTo = size / 2;
    if (planes.size == size || planes.size.width() % 2 || planes.size.height() % 2 || size.width() % 2
        || size.height() % 2 || !PlaneScaler::handles(planes.size, size)
        || !PlaneScaler::handles(chromaFrom, chromaTo))
        return true;
    // The plane scaler writes up to eight bytes past a row.
    const int lumaStride = FFALIGN(size.width() + 8, 32);
    const int chromaStride = FFALIGN(chromaTo.width() + 8, 32);
    const size_t bytes = size_t(lumaStride) * size_t(size.height()) + 2 * size_t(chromaStride) * size_t(chromaTo.height());
    av_fast_malloc(&m_shrunk, &m_shrunkSize, bytes);
    if (!m_shrunk)
        return false;
    uint8_t* luma = m_shrunk;
    uint8_t* blue = luma + lumaStride * size.height();
    uint8_t* red = blue + chromaStride * chromaTo.height();
    m_luma.scale(planes.data[0], planes.strides[0], planes.size, luma, lumaStride, size);
    m_chroma.scale(planes.data[1], planes.strides[1], chromaFrom, blue, chromaStride, chromaTo);
    m_chroma.scale(planes.data[2], planes.strides[2], chromaFrom, red, chromaStride, chromaTo);
    planes.data[0] = luma;
    planes.data[1] = blue;
    planes.data[2] = red;
    planes.strides[0] = lumaStride;
    planes.strides[1] = chromaStride;
    planes.strides[2] = chromaStride;
    planes.size = size;
    return true;
}

} // namespace vnmedia
