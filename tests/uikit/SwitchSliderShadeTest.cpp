/*
 * Checks three kit widgets by driving them directly: SwitchButton's knob, which the tests step by
 * calling its updateValue slot by name instead of waiting on its timer; SensitivitySlider's step
 * dots and press handling; and QShawdeWidget's centring and closing of children. Presses are
 * synchronous mouse events, so a press has taken full effect by the time press returns.
 */
#include "uikit/QShawdeWidget.h"
#include "uikit/SensitivitySlider.h"
#include "uikit/SwitchButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

namespace {

void press(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    // The global point is mapped from the local one, so the event matches what the window system
    // would deliver at that spot.
    QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Runs the slide's timer ticks by hand until the knob comes to rest.
int slideToRest(SwitchButton& button)
{
    int ticks = 0;
    for (int last = -1; ticks < 1000; ++ticks) {
        // The call goes through the meta-object system, so updateValue must stay a slot or
        // invokable. The loop ends on the first tick that leaves the offset unchanged, or after
        // 1000 ticks. Because last starts at -1, at least two ticks always run.
        QMetaObject::invokeMethod(&button, "updateValue");
        if (button.knobOffset() == last)
            break;
        last = button.knobOffset();
    }
    return ticks;
}

} // namespace

TEST(SwitchButton, PressSlidesTheKnobByAStepOfAFiftiethOfTheWidth)
{
    const struct {
        int width;
        int step;
    } cases[] = { { 100, 2 }, { 60, 1 }, { 40, 2 } };
    for (const auto& c : cases) {
        SwitchButton button;
        button.resize(c.width, 20);
        QSignalSpy changed(&button, &SwitchButton::checkedChanged);
        press(&button, QPoint(5, 5));
        ASSERT_EQ(changed.count(), 1) << "told at the press, before the slide";
        EXPECT_TRUE(changed.at(0).at(0).toBool());
        EXPECT_EQ(button.stepSize(), c.step) << c.width;
        // One tick from rest moves the knob by exactly one step, for example from 0 to 2 at width
        // 100.
        QMetaObject::invokeMethod(&button, "updateValue");
        EXPECT_EQ(button.knobOffset(), c.step) << c.width;
        slideToRest(button);
        EXPECT_EQ(button.knobOffset(), c.width - 20) << "a pill rests a height short of the right end";
    }
}

TEST(SwitchButton, SecondPressDuringTheSlideTurnsTheKnobBack)
{
    SwitchButton button;
    button.resize(100, 20);
    press(&button, QPoint(5, 5));
    for (int i = 0; i < 5; ++i)
        QMetaObject::invokeMethod(&button, "updateValue");
    ASSERT_EQ(button.knobOffset(), 10);
    press(&button, QPoint(5, 5));
    EXPECT_FALSE(button.isChecked());
    // Five ticks of 2 left the knob at 10, and the turn back starts there rather than from the
    // right end, so the first tick gives 8.
    QMetaObject::invokeMethod(&button, "updateValue");
    EXPECT_EQ(button.knobOffset(), 8) << "back from where it stood";
    slideToRest(button);
    EXPECT_EQ(button.knobOffset(), 0);
}

TEST(SwitchButton, SetCheckedJumpsWithoutSlidingAndTellsOnlyAChange)
{
    const struct {
        SwitchButton::ButtonStyle style;
        int restingChecked; // for 100 × 20 and a space of 2
    } looks[] = {
        { SwitchButton::RoundRectStyle, 50 },
        { SwitchButton::PillStyle, 80 },
        { SwitchButton::OverhangStyle, 82 },
    };
    for (const auto& look : looks) {
        SwitchButton button;
        button.resize(100, 20);
        button.setButtonStyle(look.style);
        QSignalSpy changed(&button, &SwitchButton::checkedChanged);
        // The button starts unchecked, so this call must emit nothing.
        button.setChecked(false);
        EXPECT_EQ(changed.count(), 0);
        button.setChecked(true);
        EXPECT_EQ(changed.count(), 1);
        // The knob is read straight after setChecked with no tick, so it must already be at rest.
        // For the pill, 80 is the width 100 less the height 20.
        EXPECT_EQ(button.knobOffset(), look.restingChecked) << look.style;
    }

    // A checked switch that grows keeps its knob at the right end at once.
    SwitchButton button;
    button.resize(100, 20);
    button.show();
    button.setChecked(true);
    button.resize(160, 20);
    // The new offset is 160 less the height 20, reached with no tick in between.
    EXPECT_EQ(button.knobOffset(), 140);
}

TEST(SensitivitySlider, DotsMarkTheStepsAheadOfTheValue)
{
    SensitivitySlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setMaximum(4);
    slider.resize(380, 30);
    // The three inner steps of 0 to 4 have dots spaced 95 pixels apart, a quarter of 380. Dots at
    // and below the value go, so value 2 keeps only step 3's dot and value 4 keeps none.
    EXPECT_EQ(slider.dotPositions(), (QList<int> { 90, 185, 280 }));
    slider.setValue(2);
    EXPECT_EQ(slider.dotPositions(), (QList<int> { 280 }));
    slider.setValue(4);
    EXPECT_TRUE(slider.dotPositions().isEmpty());
}

TEST(SensitivitySlider, WithoutStepsItPaintsNoDotsAndSurvivesPresses)
{
    SensitivitySlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setMaximum(0);
    slider.resize(380, 30);
    EXPECT_TRUE(slider.dotPositions().isEmpty());
    EXPECT_FALSE(slider.grab().isNull()) << "painting divides by no zero";
    press(&slider, QPoint(300, 15));
    EXPECT_EQ(slider.value(), 0);

    // Narrower than its handle: nothing to measure a press against.
    slider.setMaximum(4);
    slider.resize(10, 30);
    press(&slider, QPoint(9, 15));
    EXPECT_GE(slider.value(), 0);
    EXPECT_LE(slider.value(), 4);
}

TEST(SensitivitySlider, PressOnTheGrooveTakesTheValueUnderThePointer)
{
    SensitivitySlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setMaximum(4);
    slider.resize(380, 30);
    // The slider is shown and processed first so that it has its real geometry when presses are
    // mapped to values.
    slider.show();
    QApplication::processEvents();
    const struct {
        int x;
        int value;
    } cases[] = { { 379, 4 }, { 1, 0 }, { 190, 2 }, { 100, 1 } };
    // Each press starts with the handle at the far end, so the expected value can come only from
    // where the press lands. x 190, half of 380, gives 2, and x 100 gives 1.
    for (const auto& c : cases) {
        slider.setValue(c.x > 190 ? 0 : 4); // the handle stands elsewhere
        press(&slider, QPoint(c.x, 15));
        EXPECT_EQ(slider.value(), c.value) << c.x;
    }

    slider.setInvertedAppearance(true);
    slider.setValue(2);
    // Inverted, the right end stands for the minimum, so the same x 379 that gave 4 now gives 0.
    press(&slider, QPoint(379, 15));
    EXPECT_EQ(slider.value(), 0);
}

TEST(ShadeWidget, KeepsItsChildrenCentred)
{
    QShawdeWidget shade;
    auto* child = new QWidget(&shade);
    child->resize(100, 40);
    shade.resize(500, 300);
    shade.show();
    // (500 − 100) / 2 = 200 and (300 − 40) / 2 = 130. After the resize, (300 − 100) / 2 = 100 and
    // (100 − 40) / 2 = 30, so centring follows every resize.
    EXPECT_EQ(child->pos(), QPoint(200, 130));
    shade.resize(300, 100);
    EXPECT_EQ(child->pos(), QPoint(100, 30));
}

TEST(ShadeWidget, PressOutsideClosesOnlyTheAddDeviceChild)
{
    QShawdeWidget shade;
    shade.resize(500, 300);
    auto* addDevice = new QWidget(&shade);
    addDevice->setObjectName(QStringLiteral("WgtVnAddDevice"));
    addDevice->resize(100, 40);
    auto* other = new QWidget(&shade);
    other->resize(50, 50);
    shade.show();
    // Centred, the 100 × 40 child spans x 200 to 300 and y 130 to 170.
    press(&shade, QPoint(250, 150)); // inside the add-device child
    EXPECT_TRUE(addDevice->isVisible());
    // This point is outside both children, yet only the child named WgtVnAddDevice is hidden.
    press(&shade, QPoint(5, 5));
    EXPECT_FALSE(addDevice->isVisible());
    EXPECT_TRUE(other->isVisible());
}
