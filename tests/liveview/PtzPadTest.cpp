// The pan-tilt pad: quadrants, the click and held-press signal forms, and a
// camera that is never left moving when the pad goes away mid-press.
#include "liveview/WgtPtz.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Signal = std::tuple<int, bool, bool>;

const QPoint kCentre(59, 59);

struct DirectionCase {
    QPoint offset;
    int direction;
};

class PtzPadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pad.move(100, 100);
        pad.show();
        QApplication::processEvents();
        QObject::connect(&pad, &WgtPtz::signalChangePtz,
            [this](PTZ_DIRECTION d, bool pressed, bool shortClick) { sent.emplace_back(d, pressed, shortClick); });
    }

    // The press timer running out, as it would 500 ms after the press.
    void holdPastLongPress()
    {
        ASSERT_TRUE(pad.pressTimer()->isActive());
        pad.pressTimer()->stop();
        QMetaObject::invokeMethod(pad.pressTimer(), "timeout");
    }

    WgtPtz pad { nullptr };
    std::vector<Signal> sent;
};

TEST_F(PtzPadTest, QuadrantOfAPoint)
{
    // Offsets from the centre; y grows downwards.
    const DirectionCase cases[] = {
        { { -30, 0 }, PTZ_DIRECTION_LEFT },
        { { 0, -30 }, PTZ_DIRECTION_UP },
        { { 30, 0 }, PTZ_DIRECTION_RIGHT },
        { { 0, 30 }, PTZ_DIRECTION_DOWN },
        // Exactly on the diagonals the rounding of the angle decides.
        { { -20, -20 }, PTZ_DIRECTION_UP },
        { { 20, -20 }, PTZ_DIRECTION_RIGHT },
        { { 20, 20 }, PTZ_DIRECTION_RIGHT },
        { { -20, 20 }, PTZ_DIRECTION_DOWN },
        { { -40, -10 }, PTZ_DIRECTION_LEFT },
        { { 10, 40 }, PTZ_DIRECTION_DOWN },
        // The whole disc of radius 60 is active, nothing beyond it.
        { { 0, -60 }, PTZ_DIRECTION_UP },
        { { 0, -61 }, PTZ_DIRECTION_NONE },
        { { 43, 43 }, PTZ_DIRECTION_NONE },
        { { 0, 0 }, PTZ_DIRECTION_NONE },
    };
    for (const DirectionCase& c : cases)
        EXPECT_EQ(WgtPtz::directionAt(kCentre + c.offset, kCentre), c.direction) << c.offset.x() << "," << c.offset.y();
}

TEST_F(PtzPadTest, PadIsTheDiscPictureWithItsCentre)
{
    EXPECT_EQ(pad.size(), QSize(118, 118));
    EXPECT_EQ(pad.pressTimer()->interval(), 500);
    EXPECT_TRUE(pad.pressTimer()->isSingleShot());
}

TEST_F(PtzPadTest, ShortClickIsOneStep)
{
    QTest::mousePress(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, kCentre + QPoint(30, 0));
    // The quadrant is the one under the release.
    EXPECT_EQ(sent, (std::vector<Signal> { { PTZ_DIRECTION_RIGHT, true, true } }));
    EXPECT_FALSE(pad.pressTimer()->isActive());
}

TEST_F(PtzPadTest, HeldPressStartsAndReleaseStops)
{
    QTest::mousePress(&pad, Qt::LeftButton, {}, kCentre + QPoint(-30, 0));
    EXPECT_TRUE(sent.empty());
    QTest::mouseMove(&pad, kCentre + QPoint(0, 30));
    holdPastLongPress();
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, 80));
    EXPECT_EQ(
        sent, (std::vector<Signal> { { PTZ_DIRECTION_DOWN, true, false }, { PTZ_DIRECTION_NONE, false, false } }));
}

TEST_F(PtzPadTest, PressesOutsideTheDiscSendNothing)
{
    // A corner of the square pad, beyond the disc.
    const QPoint outside = kCentre + QPoint(55, 55);
    QTest::mousePress(&pad, Qt::LeftButton, {}, outside);
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, outside);
    QTest::mousePress(&pad, Qt::LeftButton, {}, outside);
    holdPastLongPress();
    // Dragged into the disc after the half second: nothing was started, so nothing moves or stops.
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    QTest::mousePress(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, outside);
    EXPECT_TRUE(sent.empty());
}

TEST_F(PtzPadTest, APressBeyondThePadClosesItAndSendsNothing)
{
    pad.show();
    ASSERT_TRUE(pad.isVisible());
    QTest::mousePress(&pad, Qt::LeftButton, {}, QPoint(pad.width() + 40, pad.height() / 2));
    EXPECT_FALSE(pad.isVisible());
    EXPECT_TRUE(sent.empty());
}

TEST_F(PtzPadTest, HidingThePadWhileTheCameraMovesStopsIt)
{
    QTest::mousePress(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    holdPastLongPress();
    pad.hide();
    EXPECT_EQ(sent, (std::vector<Signal> { { PTZ_DIRECTION_UP, true, false }, { PTZ_DIRECTION_UP, false, false } }));
    // Shown again, a new click is a plain step.
    pad.show();
    QTest::mousePress(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    EXPECT_EQ(sent.back(), Signal(PTZ_DIRECTION_UP, true, true));
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(PtzPadTest, HiddenBeforeTheLongPressSendsNothing)
{
    QTest::mousePress(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    pad.hide();
    // Nothing moves yet, so nothing is stopped, and the half second never comes.
    EXPECT_FALSE(pad.pressTimer()->isActive());
    EXPECT_TRUE(sent.empty());
}

TEST_F(PtzPadTest, HoverLightsTheQuadrantAndPressDimsIt)
{
    auto litColour = [this] {
        // A point inside the up quadrant's pie, away from the centre picture and the arrows.
        return pad.grab().toImage().pixelColor(kCentre + QPoint(12, -30));
    };
    const QColor idle = litColour();
    QTest::mouseMove(&pad, kCentre + QPoint(0, -30));
    EXPECT_EQ(pad.direction(), PTZ_DIRECTION_UP);
    const QColor hovered = litColour();
    EXPECT_EQ(hovered.rgb(), QColor(191, 239, 255).rgb());
    EXPECT_NE(idle.rgb(), hovered.rgb());
    QTest::mousePress(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    const QColor pressed = litColour();
    EXPECT_NE(pressed.rgb(), hovered.rgb());
    EXPECT_NE(pressed.rgb(), idle.rgb());
    // Leaving the pad keeps the last quadrant.
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, kCentre + QPoint(0, -30));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&pad, &leave);
    EXPECT_EQ(pad.direction(), PTZ_DIRECTION_UP);
}

} // namespace
