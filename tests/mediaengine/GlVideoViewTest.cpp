/*
 * Checks that GL painting draws decoded YUV planes directly, without a converted picture. One test
 * fills a surface link by hand with a frame of four coloured quarters and compares the grabbed
 * framebuffer with those colours and the black bars beside them. The other plays a live stream
 * from the test media cloud and checks that frames are painted from planes, with at most two
 * pending. Both allow software GL before any surface is made.
 */
#include "provider/mediaengine/GlVideoView.h"
#include "MediaTestSupport.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/VideoSurface.h"
#include "tests/support/Wait.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QWidget>
#include <gtest/gtest.h>

using vnmedia::GlVideoView;
using vnmedia::SurfaceLink;
using vnmedia::VideoSurface;
using vntest::waitUntil;

namespace {

// The virtual display renders in software, which is only used when asked for.
void allowSoftwareGl()
{
    qputenv("VORNVMS_VIDEO_GL", "1");
}

TEST(GlVideoViewTest, DecodedPlanesArePaintedInTheirColoursBetweenBlackBars)
{
    allowSoftwareGl();
    QWidget window;
    window.resize(440, 180);
    window.show();
    auto* surface = new VideoSurface(&window);
    ASSERT_TRUE(surface->paintsWithGl());
    auto* view = surface->findChild<GlVideoView*>();
    ASSERT_NE(view, nullptr);

    // An odd width gives the planes padded rows.
    AVFrame* frame = vntest::quartersFrame(331, 180);
    ASSERT_NE(frame, nullptr);
    // 331 is odd, so each chroma row holds (331 + 1) / 2 = 166 pixels; a larger linesize shows the
    // rows are padded, so the painting has to step rows by linesize rather than by width.
    ASSERT_GT(frame->linesize[1], (frame->width + 1) / 2);
    SurfaceLink& link = *surface->link();
    link.restart(1, SurfaceLink::nowMs());
    ASSERT_TRUE(link.wantsPlanes());
    vnmedia::Picture* picture = link.beginFill(1);
    ASSERT_NE(picture, nullptr);
    picture->planes = av_frame_alloc();
    // The picture takes its own reference to the frame's buffers, so freeing the test's frame
    // after endFill leaves the planes alive.
    ASSERT_GE(av_frame_ref(picture->planes, frame), 0);
    link.endFill(true);
    av_frame_free(&frame);
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 1; }, 3000));

    // 331x180 fitted into 440x180 leaves bars of 54 pixels left and right.
    const QImage shot = view->grabFramebuffer();
    ASSERT_EQ(shot.size(), QSize(440, 180));
    const QRect placed(54, 0, 331, 180);
    for (int x : { 10, 50, 100, 200, 250, 380, 390, 435 }) {
        for (int y : { 5, 60, 120, 175 }) {
            // Points at x 10, 50, 390 and 435 fall in the bars, since the picture spans 54 to 384,
            // and are expected black.
            const QColor expected = placed.contains(x, y)
                ? vntest::quarterColour(placed.size(), QPoint(x, y) - placed.topLeft())
                : QColor(Qt::black);
            const QColor actual = shot.pixelColor(x, y);
            EXPECT_TRUE(vntest::nearColour(actual, expected)) << x << "," << y << " is " << qPrintable(actual.name());
        }
    }
}

class GlVideoPlayTest : public vntest::MediaCloudTest { };

TEST_F(GlVideoPlayTest, ALiveStreamIsPaintedFromItsPlanes)
{
    allowSoftwareGl();
    prepare(vntest::MediaCloud::kOnlineDevice, QSize(320, 240));
    vnmedia::MediaEngine engine;
    engine.bindWindow(&window);
    VideoSurface* surface = engine.surface();
    ASSERT_TRUE(surface->paintsWithGl());
    vnmedia::EngineOptions options;
    options.live = true;
    options.caFile = media->caFile();
    ASSERT_TRUE(engine.play(media->streamUrl(vntest::MediaCloud::kOnlineDevice), options));
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() >= 5; }, 8000));
    EXPECT_TRUE(surface->picture().isNull()); // nothing converted on the processor
    EXPECT_LE(surface->pendingPeak(), 2);

    // The test pattern is colourful between black bars above and below.
    const QImage shot = surface->findChild<GlVideoView*>()->grabFramebuffer();
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    bool varied = false;
    for (int x = 10; x < shot.width() - 10 && !varied; x += 7)
        varied = shot.pixelColor(x, shot.height() / 2) != centre;
    EXPECT_TRUE(varied);
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2), QColor(Qt::black));
    engine.stop();
}

} // namespace
