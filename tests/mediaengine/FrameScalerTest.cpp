#include "provider/mediaengine/FrameScaler.h"
#include "MediaTestSupport.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using vnmedia::FrameScaler;

namespace {

TEST(FrameScalerTest, ConvertsAtTheAskedSizeWithColoursInPlace)
{
    struct Case {
        QSize source;
        QSize target;
    };
    const Case cases[] = {
        { { 640, 360 }, { 640, 360 } }, // as decoded
        { { 640, 360 }, { 320, 180 } }, // halved once, nothing left to scale
        { { 640, 360 }, { 160, 90 } }, // halved once, then scaled
        { { 1280, 720 }, { 300, 168 } }, // halved twice, then scaled
        { { 640, 360 }, { 1280, 720 } }, // grown
        { { 640, 360 }, { 218, 122 } }, // halved once, then shrunk by the plane scaler
        { { 640, 360 }, { 470, 264 } }, // only shrunk by the plane scaler
        { { 330, 186 }, { 160, 90 } }, // sizes that cannot be halved exactly
    };
    FrameScaler scaler; // one for all, as a decoder thread keeps it across size changes
    QImage image;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 to %3x%4")
                         .arg(c.source.width())
                         .arg(c.source.height())
                         .arg(c.target.width())
                         .arg(c.target.height())
                         .toStdString());
        AVFrame* frame = vntest::quartersFrame(c.source.width(), c.source.height());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(scaler.convert(frame, c.target, image));
        av_frame_free(&frame);
        ASSERT_EQ(image.size(), c.target);
        // Away from the edges between quarters, where colours blend.
        for (double fx : { 0.1, 0.35, 0.65, 0.9 }) {
            for (double fy : { 0.1, 0.35, 0.65, 0.9 }) {
                const QPoint at(int(fx * c.target.width()), int(fy * c.target.height()));
                const QColor actual = image.pixelColor(at);
                EXPECT_TRUE(vntest::nearColour(actual, vntest::quarterColour(c.target, at)))
                    << at.x() << "," << at.y() << " is " << qPrintable(actual.name());
            }
        }
    }
}

TEST(FrameScalerTest, APictureAPixelOrTwoLargerThanAskedForIsCutNotResampled)
{
    struct Case {
        QSize source;
        QSize whole; // what the source gives without cutting
        QSize target;
    };
    const Case cases[] = {
        { { 640, 360 }, { 320, 180 }, { 318, 178 } }, // halved, then two columns and rows too many
        { { 640, 360 }, { 640, 360 }, { 638, 360 } }, // only two columns too many
        { { 1280, 720 }, { 320, 180 }, { 318, 180 } }, // halved twice
    };
    std::srand(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.width());
        AVFrame* frame = vntest::quartersFrame(c.source.width(), c.source.height());
        ASSERT_NE(frame, nullptr);
        // Noise: resampling by even a pixel changes nearly every value.
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane ? c.source.height() / 2 : c.source.height();
            for (int i = 0; i < frame->linesize[plane] * rows; ++i)
                frame->data[plane][i] = uint8_t(16 + std::rand() % 220);
        }
        FrameScaler scaler;
        QImage whole;
        QImage cut;
        ASSERT_TRUE(scaler.convert(frame, c.whole, whole));
        ASSERT_TRUE(scaler.convert(frame, c.target, cut));
        av_frame_free(&frame);
        ASSERT_EQ(cut.size(), c.target);
        EXPECT_EQ(cut, whole.copy(QRect(QPoint(0, 0), c.target)));
    }
}

// FFmpeg's vector code writes whole blocks of pixels; a picture handed in with
// rows of exactly its width must not be written past its end.
TEST(FrameScalerTest, WritesNothingPastTheEndOfAPicture)
{
    struct Case {
        QSize source;
        QSize target;
    };
    const Case cases[] = {
        { { 218, 124 }, { 218, 124 } }, // converted unscaled, 16 pixels at a time
        { { 216, 124 }, { 216, 124 } },
        { { 640, 360 }, { 6, 4 } }, // scaled, 8 pixels at a time
    };
    FrameScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.target.width()).arg(c.target.height()).toStdString());
        const int rowBytes = c.target.width() * 4;
        const size_t pictureBytes = size_t(rowBytes) * size_t(c.target.height());
        std::vector<uchar> memory(pictureBytes + 64, 0xab);
        QImage image(memory.data(), c.target.width(), c.target.height(), rowBytes, QImage::Format_RGB32);
        AVFrame* frame = vntest::quartersFrame(c.source.width(), c.source.height());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(scaler.convert(frame, c.target, image));
        av_frame_free(&frame);
        EXPECT_TRUE(std::all_of(memory.begin() + long(pictureBytes), memory.end(), [](uchar b) { return b == 0xab; }));
        ASSERT_EQ(image.size(), c.target);
        const QPoint corner(c.target.width() - 1, c.target.height() - 1);
        EXPECT_TRUE(vntest::nearColour(image.pixelColor(corner), vntest::quarterColour(c.target, corner)))
            << qPrintable(image.pixelColor(corner).name());
    }
}

TEST(FrameScalerTest, FitsTheSourceShapeIntoTheBounds)
{
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 320, 240 }), QSize(320, 180));
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 100, 300 }), QSize(100, 56));
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 0, 0 }), QSize(640, 360)); // not laid out yet
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 1, 1 }), QSize(2, 2));
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 219, 200 }), QSize(218, 122)); // even, a pixel short
}

} // namespace
