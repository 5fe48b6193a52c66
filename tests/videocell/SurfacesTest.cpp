// The video surfaces with their floating captions and buffering page, and the idle page.
#include "foundation/CSignalCtrlMsg.h"
#include "videocell/VideoItemInterface.h"
#include "videocell/WgtVideoBuffering.h"
#include "videocell/WgtVideoPlay.h"
#include "videocell/ZRRollingText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace {

// A surface inside a shown window at a known place on the screen.
struct HostedSurface {
    // The surface's parent, so the surface is destroyed with it. The tests read screen positions,
    // so this window has to be shown.
    QWidget host;
    WgtVideoPlay* surface;

    // Places the window at (100, 50) with a 20-pixel border round the surface, so a 400x300
    // surface gets a 440x340 window. processEvents lets the show and the geometry take effect
    // before any test reads a position.
    explicit HostedSurface(const QSize& size)
        : surface(new WgtVideoPlay(&host))
    {
        host.move(100, 50);
        host.resize(size + QSize(40, 40));
        surface->setGeometry(QRect(QPoint(20, 20), size));
        host.show();
        QApplication::processEvents();
    }

    // The surface's top-left corner on the screen. The captions and the buffering page are
    // separate top-level windows, so their positions are compared against this global point.
    QPoint origin() const { return surface->mapToGlobal(QPoint(0, 0)); }
};

TEST(Surfaces, CaptionsAreSizedByTheSurfaceWidthAndPlacedInTheirCorners)
{
    HostedSurface hosted(QSize(400, 300));
    WgtVideoPlay& surface = *hosted.surface;
    surface.showNameCaption(QStringLiteral("Front door"));
    surface.showInfoCaption(QStringLiteral("1280x720"));
    ZRRollingText* name = surface.nameCaption();
    ZRRollingText* info = surface.infoCaption();
    ASSERT_TRUE(name->isWindow());
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(name->font().pixelSize(), 10);
    EXPECT_EQ(info->font().pixelSize(), 10);

    const QSize nameHint = name->sizeHint();
    // The name caption's height is the smaller side of its hint. It sits 16 pixels in from the
    // left and 10 above the bottom, so a height of 14 would put its top 300 − 14 − 10 = 276 pixels
    // below the origin.
    const int nameHeight = std::min(nameHint.width(), nameHint.height());
    EXPECT_EQ(name->geometry(),
        QRect(hosted.origin() + QPoint(6 + 10, 300 - nameHeight - 10), QSize(nameHint.width(), nameHeight)));
    const QSize infoHint = info->sizeHint();
    // The info caption keeps its hinted size in the opposite corner: for a hint 60 wide, its left
    // edge is 400 − 60 − 16 = 324 from the origin.
    EXPECT_EQ(info->geometry(),
        QRect(hosted.origin() + QPoint(400 - infoHint.width() - 10 - 6, 300 - infoHint.height() - 10), infoHint));
}

TEST(Surfaces, NarrowSurfaceLeavesTheCaptionFontAtItsDefaultSize)
{
    HostedSurface hosted(QSize(30, 30));
    hosted.surface->showInfoCaption(QStringLiteral("x"));
    const QFont font = hosted.surface->infoCaption()->font();
    EXPECT_NE(font.pixelSize(), 0);
    // The point size must still match a fresh Arial font, so a 30-pixel surface keeps the font at
    // its default and does not get the 10-pixel size a 400-wide surface gets.
    EXPECT_EQ(font.pointSizeF(), QFont(QStringLiteral("Arial")).pointSizeF());
}

TEST(Surfaces, AnEmptyCaptionIsNeverShown)
{
    HostedSurface hosted(QSize(400, 300));
    WgtVideoPlay& surface = *hosted.surface;
    surface.setNameText(QStringLiteral("Garage"));
    EXPECT_FALSE(surface.nameCaption()->isVisible());
    // Neither a null nor an empty string replaces the text set earlier or shows the caption.
    surface.showNameCaption(QString());
    surface.showNameCaption(QStringLiteral(""));
    EXPECT_EQ(surface.nameCaption()->text(), QStringLiteral("Garage"));
    EXPECT_FALSE(surface.nameCaption()->isVisible());
    surface.showNameCaption(QStringLiteral("Garage"));
    EXPECT_TRUE(surface.nameCaption()->isVisible());
    surface.setNameText(QString());
    EXPECT_FALSE(surface.nameCaption()->isVisible());

    // Without a compositor an empty caption still paints its ground: a grey chip over the video.
    surface.showInfoCaption(QStringLiteral("1.2Mbps"));
    EXPECT_TRUE(surface.infoCaption()->isVisible());
    // Unlike the name caption, the info caption takes the empty text and is hidden with it.
    surface.showInfoCaption(QString());
    EXPECT_FALSE(surface.infoCaption()->isVisible());
    EXPECT_TRUE(surface.infoCaption()->text().isEmpty());
    surface.showInfoCaption(QStringLiteral("1.2Mbps"));
    surface.hideInfoCaption();
    EXPECT_FALSE(surface.infoCaption()->isVisible());
}

TEST(Surfaces, FloatingWindowsFollowTheSurfaceWhenTheMainWindowMoves)
{
    HostedSurface hosted(QSize(400, 300));
    WgtVideoPlay& surface = *hosted.surface;
    surface.showNameCaption(QStringLiteral("Hall"));
    surface.showInfoCaption(QStringLiteral("720p"));
    surface.buffering()->show();
    // Lays the floating windows out once, so the offsets read next are their settled places.
    surface.relayoutCaptions();
    const auto offsets = [&] {
        return std::make_tuple(surface.nameCaption()->pos() - hosted.origin(),
            surface.infoCaption()->pos() - hosted.origin(), surface.buffering()->pos() - hosted.origin());
    };
    const auto before = offsets();
    // The buffering page lies exactly over the surface.
    EXPECT_EQ(std::get<2>(before), QPoint(0, 0));

    hosted.host.move(340, 210);
    QApplication::processEvents();
    // The test raises the hub's move signal itself after moving the host, and the floating windows
    // must take up their earlier offsets from the surface again.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signal_move_event();
    EXPECT_EQ(offsets(), before);
}

TEST(Surfaces, IdlePageFillsItselfAndCentresTheLogo)
{
    const QPixmap logo(QStringLiteral(":/Oravin/Assets/Image/ico_log_tp.png"));
    // The expected picture depends on this size: 32 and 29 are (99 − 34) / 2 and (99 − 40) / 2 in
    // integer division.
    ASSERT_EQ(logo.size(), QSize(34, 40));
    VideoItemInterface page;
    page.resize(100, 100);
    QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // Rendering without DrawWindowBackground leaves only what the page paints itself over the
    // transparent image.
    page.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);

    // What the page should look like: its fill with the logo at (32, 29).
    QImage expected(100, 100, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.fillRect(expected.rect(), QColor(62, 62, 62, 200));
        painter.drawPixmap(32, 29, logo);
    }
    // The images are compared pixel for pixel, so both the translucent fill and the logo's
    // position must match exactly.
    EXPECT_EQ(picture, expected);
}

} // namespace
