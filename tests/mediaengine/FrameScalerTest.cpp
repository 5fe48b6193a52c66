#include "provider/mediaengine/FrameScaler.h"
#include "MediaTestSupport.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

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

TEST(FrameScalerTest, FitsTheSourceShapeIntoTheBounds)
{
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 320, 240 }), QSize(320, 180));
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 100, 300 }), QSize(100, 56));
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 0, 0 }), QSize(640, 360)); // not laid out yet
    EXPECT_EQ(FrameScaler::fittedSize({ 640, 360 }, { 1, 1 }), QSize(2, 2));
}

} // namespace
