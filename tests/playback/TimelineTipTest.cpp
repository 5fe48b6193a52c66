// The tip's time text and the icon of each kind of event.
#include "playback/WgtTimelineTip.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The label is looked up by object name on each call, so every check reads the tip's current
// child.
QLabel* icon(WgtTimelineTip& tip)
{
    return tip.findChild<QLabel*>(QStringLiteral("lab_Type"));
}

TEST(TimelineTip, TimeIsMonthDayAndClockAtTheGivenOffset)
{
    WgtTimelineTip tip;
    auto* label = tip.findChild<QLabel*>(QStringLiteral("lab_Time"));
    // Epoch zero shown at an offset of 8 reads 01/01 08:00:00. The first argument is in
    // milliseconds and the second shifts the UTC clock by hours.
    tip.setTime(0, 8);
    EXPECT_EQ(label->text(), QStringLiteral("01/01 08:00:00"));
    tip.setTime(1714665545000, 0); // 2024-05-02 15:59:05 UTC
    EXPECT_EQ(label->text(), QStringLiteral("05/02 15:59:05"));
    EXPECT_EQ(tip.size(), QSize(114, 33));
}

TEST(TimelineTip, EachKindShowsItsIconAndUnknownKindsNone)
{
    WgtTimelineTip tip;
    // A fresh tip shows no icon until a kind is set.
    EXPECT_TRUE(icon(tip)->isHidden());
    const QImage motion = QPixmap(QStringLiteral(":/Oravin/Assets/Image/Video/event_mov.png")).toImage();
    struct Case {
        int type;
        const char* picture;
    };
    const Case cases[] = {
        { 1, ":/Oravin/Assets/Image/Video/event_mov.png" },
        { 2, ":/Oravin/Assets/Image/Video/event_sound.png" },
        { 3, ":/Oravin/Assets/Image/Video/event_human_shape.png" },
        { 1502, ":/Oravin/Assets/Image/Video/event_mov.png" },
        { 0, nullptr },
        { 4, nullptr },
        { -1, nullptr },
    };
    // Kinds 0, 4 and -1 hide the icon, while 1502 shows the same picture as kind 1.
    for (const Case& c : cases) {
        tip.setEventType(c.type);
        EXPECT_EQ(icon(tip)->isHidden(), c.picture == nullptr) << c.type;
        if (c.picture) {
            const QImage expected = QPixmap(QString::fromLatin1(c.picture)).toImage();
            // A missing resource would load as a null image. Asserting here keeps two null images
            // from comparing equal and passing.
            ASSERT_FALSE(expected.isNull()) << c.picture;
            EXPECT_EQ(icon(tip)->pixmap(Qt::ReturnByValue).toImage(), expected) << c.type;
        }
    }
    // This shows that the image comparison tells two icons apart; otherwise the per-kind checks
    // would prove nothing.
    EXPECT_NE(QPixmap(QStringLiteral(":/Oravin/Assets/Image/Video/event_sound.png")).toImage(), motion);
}

} // namespace
