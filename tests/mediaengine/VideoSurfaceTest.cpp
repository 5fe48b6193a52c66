/*
 * Tests drive a VideoSurface through its SurfaceLink the way a decoder would: beginFill lends a
 * picture for one play's generation, and endFill or a PictureFill's handOver passes it on. The
 * FrameTicker instance then hands waiting pictures to their surfaces, which paint them. The checks
 * cover placement with black bars, repainting only the picture's rectangle, drops counted while
 * paints lag, refusal of an earlier play's pictures, and one first-paint call per play. Handing
 * over and painting come later than the feed, so tests wait on the surface's counters.
 */
#include "provider/mediaengine/VideoSurface.h"
#include "provider/mediaengine/FrameScaler.h"
#include "provider/mediaengine/FrameTicker.h"
#include "provider/mediaengine/PictureFill.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using vnmedia::FrameScaler;
using vnmedia::FrameTicker;
using vnmedia::Picture;
using vnmedia::PictureFill;
using vnmedia::SurfaceLink;
using vnmedia::VideoSurface;
using vntest::waitUntil;

namespace {

// Fills the next picture of a play as a decoder would; false when the link refuses it.
bool feed(SurfaceLink& link, quint64 generation, const QSize& size, QColor colour)
{
    // A null picture means the link refused this fill: for a generation other than the one given
    // to restart, or while an earlier picture is not yet handed over or painted.
    Picture* picture = link.beginFill(generation);
    if (!picture)
        return false;
    // An image already of the wanted size is refilled in place, not made anew.
    if (picture->image.size() != size)
        picture->image = QImage(size, QImage::Format_RGB32);
    picture->image.fill(colour);
    // feed reports success once the fill is ended; painting comes later, so callers wait on
    // framesPainted.
    link.endFill(true);
    return true;
}

// Remembers the region of every paint a widget gets.
struct PaintRegions : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        // Returning false lets every event go on to the surface: the filter only watches.
        return false;
    }
};

// Lets the ticker finish what it is doing and go to sleep.
void settle()
{
    // The condition is never true, so this always waits the whole 60 ms.
    waitUntil([] { return false; }, 60);
}

TEST(VideoSurfaceTest, TheOffscreenPlatformPaintsOnTheProcessorEvenWhenOpenGlIsAllowed)
{
    // The variable is set before the surface is built, and the surface must still choose the
    // processor on the offscreen platform, with no planes wanted from the decoder.
    qputenv("VORNVMS_VIDEO_GL", "1");
    QWidget window;
    auto* surface = new VideoSurface(&window);
    EXPECT_FALSE(surface->paintsWithGl());
    EXPECT_FALSE(surface->link()->wantsPlanes());
    // Non-fatal EXPECTs let this line run even on failure, so later tests never inherit the
    // variable.
    qunsetenv("VORNVMS_VIDEO_GL");
}

TEST(VideoSurfaceTest, PicturesArePaintedCentredAndLaterOnesRepaintOnlyThemselves)
{
    struct Case {
        QSize window;
        QSize picture;
        QRect expected;
    };
    // Worked case: a 320x180 picture in a 320x240 window leaves 60 rows, split 30 above and 30
    // below, giving (0,30,320,180). In a 400x180 window the spare 80 columns split 40 and 40.
    const Case cases[] = {
        { { 320, 240 }, { 320, 180 }, { 0, 30, 320, 180 } }, // bars above and below
        { { 400, 180 }, { 320, 180 }, { 40, 0, 320, 180 } }, // bars left and right
        { { 320, 180 }, { 320, 180 }, { 0, 0, 320, 180 } }, // no bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        QWidget window;
        window.resize(c.window);
        window.show();
        auto* surface = new VideoSurface(&window);
        SurfaceLink& link = *surface->link();
        link.restart(1, SurfaceLink::nowMs());
        ASSERT_TRUE(feed(link, 1, c.picture, Qt::red));
        ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 1; }, 2000));

        const QImage shot = window.grab().toImage();
        // Every fifth pixel is sampled: red inside the expected rectangle, black bars everywhere
        // else.
        for (int y = 0; y < c.window.height(); y += 5) {
            for (int x = 0; x < c.window.width(); x += 5) {
                const QColor expected = c.expected.contains(x, y) ? Qt::red : Qt::black;
                ASSERT_EQ(shot.pixelColor(x, y), expected) << x << "," << y;
            }
        }

        // The filter goes on only after the first paint, so it sees only the second picture's
        // paints.
        PaintRegions paints;
        surface->installEventFilter(&paints);
        ASSERT_TRUE(feed(link, 1, c.picture, Qt::blue));
        ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 2; }, 2000));
        ASSERT_FALSE(paints.regions.empty());
        // The last paint must cover just the picture's rectangle, not the whole window with its
        // bars.
        EXPECT_EQ(paints.regions.back(), QRegion(c.expected));
        EXPECT_EQ(window.grab().toImage().pixelColor(c.expected.center()), QColor(Qt::blue));
        // Each picture is painted before the next is fed, so nothing is dropped.
        EXPECT_EQ(surface->framesDropped(), 0);
    }
}

TEST(VideoSurfaceTest, APictureConvertedForItsAreaIsDrawnAsItIsThoughAPixelOrTwoShort)
{
    for (const QSize& area : { QSize(319, 179), QSize(321, 181), QSize(481, 269), QSize(957, 539) }) {
        SCOPED_TRACE(area.width());
        QWidget window;
        window.resize(area);
        window.show();
        auto* surface = new VideoSurface(&window);
        SurfaceLink& link = *surface->link();
        link.restart(1, SurfaceLink::nowMs());
        // Columns of one pixel each: any stretch blends neighbours.
        Picture* picture = link.beginFill(1);
        ASSERT_NE(picture, nullptr);
        picture->image = QImage(FrameScaler::fittedSize({ 640, 360 }, area), QImage::Format_RGB32);
        for (int x = 0; x < picture->image.width(); ++x) {
            for (int y = 0; y < picture->image.height(); ++y)
                picture->image.setPixel(x, y, x % 2 ? 0xff0000ffu : 0xffff0000u);
        }
        const QImage expected = picture->image;
        ASSERT_LT(expected.width(), area.width()); // a real shortfall, or the case shows nothing
        link.endFill(true);
        ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 1; }, 2000));

        // placed must keep the image's own size rather than stretch it over the spare pixel or
        // two. Any stretch would blend the alternating columns and break the exact comparison.
        const QRect target = VideoSurface::placed(expected.size(), area);
        EXPECT_EQ(target.size(), expected.size());
        // Converted to RGB32, the grab compares in the same format as the expected image.
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.copy(target), expected);
    }
}

TEST(VideoSurfaceTest, TheTickerHandsEveryWaitingSurfaceItsPictureInOnePass)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<VideoSurface*> surfaces;
    for (int i = 0; i < 8; ++i) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->resize(160, 90);
        windows.back()->show();
        surfaces.push_back(new VideoSurface(windows.back().get()));
        surfaces.back()->link()->restart(1, SurfaceLink::nowMs());
    }
    // Settling first puts the ticker to sleep, so no pass already under way is counted below.
    settle();

    const qint64 passesBefore = FrameTicker::instance()->passes();
    for (VideoSurface* surface : surfaces)
        ASSERT_TRUE(feed(*surface->link(), 1, QSize(160, 90), Qt::green));
    // The eight pictures woke the ticker once; that one pass hands them all over.
    QCoreApplication::processEvents();
    // Exactly one more pass: the eight feeds woke the ticker once, and that pass delivered to all
    // eight surfaces.
    EXPECT_EQ(FrameTicker::instance()->passes(), passesBefore + 1);
    for (VideoSurface* surface : surfaces)
        EXPECT_EQ(surface->framesReceived(), 1);
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::all_of(surfaces.begin(), surfaces.end(), [](VideoSurface* s) { return s->framesPainted() == 1; });
        },
        2000));
}

TEST(VideoSurfaceTest, UnpaintedPicturesHoldBackConversionAndCountDrops)
{
    // A hidden window never paints, so the first picture stays unpainted and blocks later fills.
    QWidget window; // never shown, so nothing is painted
    window.resize(160, 90);
    auto* surface = new VideoSurface(&window);
    SurfaceLink& link = *surface->link();
    link.restart(1, SurfaceLink::nowMs());

    ASSERT_TRUE(feed(link, 1, QSize(160, 90), Qt::red));
    EXPECT_FALSE(feed(link, 1, QSize(160, 90), Qt::red)); // not handed over yet
    settle();
    EXPECT_EQ(surface->framesReceived(), 1);
    EXPECT_FALSE(feed(link, 1, QSize(160, 90), Qt::red)); // handed over but not painted
    EXPECT_EQ(surface->framesDropped(), 2);
    EXPECT_EQ(surface->framesPainted(), 0);
    EXPECT_LE(surface->pendingPeak(), 2);

    // Showing the window paints the held picture. The next feed is then accepted, and the drop
    // count stays at 2.
    window.show();
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 1; }, 2000));
    EXPECT_TRUE(feed(link, 1, QSize(160, 90), Qt::red));
    EXPECT_EQ(surface->framesDropped(), 2);
}

// A decoder converts a frame as soon as it is decoded and hands it over once it is due.
TEST(VideoSurfaceTest, AFilledPictureShowsOnlyWhenHandedOverAndAnAbandonedFillHoldsNothingBack)
{
    QWidget window;
    window.resize(160, 90);
    window.show();
    auto* surface = new VideoSurface(&window);
    const std::shared_ptr<SurfaceLink> link = surface->link();
    link->restart(1, SurfaceLink::nowMs());
    {
        PictureFill abandoned(link, link->beginFill(1));
        ASSERT_NE(abandoned.picture(), nullptr);
        abandoned.picture()->image = QImage(160, 90, QImage::Format_RGB32);
        abandoned.setFilled(true);
        EXPECT_EQ(link->beginFill(1), nullptr) << "one fill at a time";
        EXPECT_EQ(link->beginFill(1, SurfaceLink::IfBusy::AskAgain), nullptr) << "not dropped: asked again when due";
    } // the play stopped while its frame waited to be due
    settle();
    EXPECT_EQ(surface->framesReceived(), 0);

    PictureFill fill(link, link->beginFill(1));
    ASSERT_NE(fill.picture(), nullptr) << "the abandoned fill gave its picture back";
    fill.picture()->image = QImage(160, 90, QImage::Format_RGB32);
    fill.picture()->image.fill(Qt::green);
    fill.setFilled(true);
    settle();
    // setFilled alone delivers nothing: the picture reaches the surface only at handOver.
    EXPECT_EQ(surface->framesReceived(), 0) << "not shown before it is due";
    fill.handOver();
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 1; }, 2000));
    EXPECT_EQ(window.grab().toImage().pixelColor(80, 45), QColor(Qt::green));
    EXPECT_EQ(surface->framesDropped(), 1) << "only the refusal that dropped its frame";
}

TEST(VideoSurfaceTest, APictureOfAnEarlierPlayIsNeverShownAndEachPlayHasItsFirstPaint)
{
    QWidget window;
    window.resize(160, 90);
    window.show();
    auto* surface = new VideoSurface(&window);
    int firstPaints = 0;
    surface->setFirstPaintHandler([&] { ++firstPaints; });
    SurfaceLink& link = *surface->link();
    link.restart(1, SurfaceLink::nowMs());
    ASSERT_TRUE(feed(link, 1, QSize(160, 90), Qt::red));
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 1; }, 2000));
    ASSERT_GE(surface->firstPaintDelayMs(), 0);
    EXPECT_EQ(firstPaints, 1);

    // The old play's decoder still delivers one picture after the new play started.
    ASSERT_TRUE(feed(link, 1, QSize(160, 90), Qt::red));
    link.restart(2, SurfaceLink::nowMs());
    EXPECT_FALSE(feed(link, 1, QSize(160, 90), Qt::red));
    settle();
    EXPECT_TRUE(surface->picture().isNull());
    EXPECT_EQ(surface->framesReceived(), 1);
    // The restart also resets the first-paint delay to -1 until the new play paints.
    EXPECT_EQ(surface->firstPaintDelayMs(), -1);
    EXPECT_EQ(window.grab().toImage().pixelColor(80, 45), QColor(Qt::black));

    ASSERT_TRUE(feed(link, 2, QSize(160, 90), Qt::blue));
    ASSERT_TRUE(waitUntil([&] { return surface->framesPainted() == 2; }, 2000));
    EXPECT_EQ(window.grab().toImage().pixelColor(80, 45), QColor(Qt::blue));
    EXPECT_GE(surface->firstPaintDelayMs(), 0);
    EXPECT_EQ(firstPaints, 2) << "once for each play";
}

} // namespace
