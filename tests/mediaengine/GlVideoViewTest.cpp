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

// A frame whose left half is red and right half blue, as a camera encodes them
// (BT.601, limited range). Its odd width gives the planes padded rows.
AVFrame* redBlueFrame(int width, int height)
{
    AVFrame* frame = av_frame_alloc();
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUV420P;
    if (av_frame_get_buffer(frame, 0) < 0)
        av_frame_free(&frame);
    for (int y = 0; frame && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool red = x < width / 2;
            frame->data[0][y * frame->linesize[0] + x] = red ? 81 : 41;
            if (x % 2 == 0 && y % 2 == 0) {
                frame->data[1][y / 2 * frame->linesize[1] + x / 2] = red ? 90 : 240;
                frame->data[2][y / 2 * frame->linesize[2] + x / 2] = red ? 240 : 110;
            }
        }
    }
    return frame;
}

bool near(const QColor& actual, const QColor& expected)
{
    return qAbs(actual.red() - expected.red()) <= 12 && qAbs(actual.green() - expected.green()) <= 12
        && qAbs(actual.blue() - expected.blue()) <= 12;
}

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

    AVFrame* frame = redBlueFrame(331, 180);
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->linesize[1], (frame->width + 1) / 2);
    SurfaceLink& link = *surface->link();
    link.restart(1, SurfaceLink::nowMs());
    ASSERT_TRUE(link.wantsPlanes());
    vnmedia::Picture* picture = link.beginFill(1);
    ASSERT_NE(picture, nullptr);
    picture->planes = av_frame_alloc();
    ASSERT_GE(av_frame_ref(picture->planes, frame), 0);
    link.endFill(true);
    av_frame_free(&frame);
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 1; }, 3000));

    // 331x180 fitted into 440x180 leaves bars of 54 pixels left and right.
    const QImage shot = view->grabFramebuffer();
    ASSERT_EQ(shot.size(), QSize(440, 180));
    const struct {
        int x;
        QColor colour;
    } samples[] = { { 10, Qt::black }, { 50, Qt::black }, { 100, Qt::red }, { 200, Qt::red }, { 250, Qt::blue },
        { 380, Qt::blue }, { 390, Qt::black }, { 435, Qt::black } };
    for (const auto& sample : samples) {
        for (int y : { 5, 90, 175 }) {
            const QColor actual = shot.pixelColor(sample.x, y);
            EXPECT_TRUE(near(actual, sample.colour)) << sample.x << "," << y << " is " << qPrintable(actual.name());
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
